#include "EditorTestHelpers.h"
#include "ParameterIds.h"
#include "ReferenceImage.h"

using namespace editortest;

namespace
{
// The whole editor as it opens on a prepared processor that has had no audio yet, so the
// displays show their empty state: nothing here runs a timer or the message loop, and the only
// animation that would otherwise be half way, the knobs' glide, is ticked to its end by hand.
class ReferenceImages : public StillEditorFixture
{
protected:
    void SetUp() override { prepare(); }
};

// Bands, cards, display well, dividers, logo, title, version and captions under the controls.
TEST_F(ReferenceImages, Editor)
{
    EXPECT_TRUE(guitest::matchesReferenceImage(renderEditor(openAt(1000)), "editor"));
}

// The veil over the canvas scaled by 1.5: wash, framed well, title, subtitle, edge glows and the
// greyed accents.
TEST_F(ReferenceImages, EditorBypassed)
{
    setPlain(ParameterIds::bypass, 1.0f);
    EXPECT_TRUE(guitest::matchesReferenceImage(renderEditor(openAt(1500)), "editor-bypassed"));
}
} // namespace
