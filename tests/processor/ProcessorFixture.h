#pragma once

#include "BrimtoneAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

// A processor as the framework's wrapper creates it, with helpers to set raw parameter values
// the way the host's automation lands in them.
class ProcessorFixture : public ::testing::Test
{
protected:
    void setRaw(const char* id, float plainValue)
    {
        processor->apvts.getRawParameterValue(id)->store(plainValue);
    }

    void setPlain(const char* id, float plainValue)
    {
        auto* parameter = processor->apvts.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
    }

    std::unique_ptr<BrimtoneAudioProcessor> processor = std::make_unique<BrimtoneAudioProcessor>();
};
