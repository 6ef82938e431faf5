/*
 * Declares the change list for one process call, with a nested queue type that carries one
 * parameter's value. The list owns its queues by value in a vector and getParameterData hands out
 * pointers into it, so add must not run while the plug-in holds one, because growth may move the
 * queues.
 */
#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <vector>

// Parameter changes a host hands to one process call: one point per parameter at sample 0.
// Lives on the host's stack for that call, so reference counting does nothing.
class ParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    // Appends a new queue even when the id is already present, so a repeated setting appears as
    // two entries.
    void add(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    // Declared to satisfy the interface; the list offers no way for the plug-in to add parameters.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    // Holds a single value that the plug-in reads as a point at sample offset 0.
    class Queue : public Steinberg::Vst::IParamValueQueue
    {
    public:
        Queue(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value)
            : id(id)
            , value(value)
        {
        }

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return 1; }
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                               Steinberg::Vst::ParamValue& pointValue) override;
        // Refuses every point, so a queue always keeps its one value.
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Steinberg::Vst::ParamValue,
                                               Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }

        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        Steinberg::Vst::ParamID id;
        Steinberg::Vst::ParamValue value;
    };

    // Queues keep the order in which add was called.
    std::vector<Queue> queues;
};
