/*
 * Serves a read-only list of parameter changes: add fills the queues, the plug-in reads them by
 * index, and each queue yields its one point. The plug-in's requests to add data are refused.
 */
#include "ParameterChanges.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Hands out self for the interface's own id or for FUnknown; no reference is added because
// counting does nothing here.
template <class Interface>
tresult answerQuery(Interface* self, const TUID iid, void** object)
{
    if (FUnknownPrivate::iidEqual(iid, Interface::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    {
        *object = self;
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}
} // namespace

void ParameterChanges::add(ParamID id, ParamValue value)
{
    queues.emplace_back(id, value);
}

int32 PLUGIN_API ParameterChanges::getParameterCount()
{
    return static_cast<int32>(queues.size());
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    // An out-of-range index, negative included, gives null.
    return index >= 0 && index < getParameterCount() ? &queues[static_cast<size_t>(index)] : nullptr;
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID&, int32& index)
{
    // Index -1 with a null queue tells the plug-in nothing was added.
    index = -1;
    return nullptr;
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID iid, void** object)
{
    return answerQuery<IParameterChanges>(this, iid, object);
}

tresult PLUGIN_API ParameterChanges::Queue::getPoint(int32 index, int32& sampleOffset, ParamValue& pointValue)
{
    // Only point 0 exists, matching a point count of 1.
    if (index != 0)
        return kInvalidArgument;
    sampleOffset = 0;
    pointValue = value;
    return kResultOk;
}

tresult PLUGIN_API ParameterChanges::Queue::queryInterface(const TUID iid, void** object)
{
    return answerQuery<IParamValueQueue>(this, iid, object);
}
