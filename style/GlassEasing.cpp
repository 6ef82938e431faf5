/*
 * easeTowards performs one tick of the glide, and easeShown applies it in place while skipping
 * values already exactly on their target.
 */
#include "GlassEasing.h"

#include <cmath>

namespace glass
{
float easeTowards(float value, float target, float fraction, float snap)
{
    value += (target - value) * fraction;
    return std::abs(target - value) < snap ? target : value;
}

bool easeShown(float& shown, float target, float fraction, float snap)
{
    // Exact equality works here because the snap in easeTowards assigns the target itself once the
    // value is close enough.
    if (shown == target)
        return false;

    shown = easeTowards(shown, target, fraction, snap);
    return true;
}
} // namespace glass
