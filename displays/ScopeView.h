#pragma once

#include "BrimtoneAudioProcessor.h"
#include "MeterHistoryReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

// One column of the scope's history: the linear peaks of one meter frame.
using ScopeColumn = MeterFrame;

// The scrolling, mirrored level history: the level going into the clipper (INPUT), the output
// (OUTPUT), the clipped part between them (CLIPPED), and the THR and CEIL lines, which can be
// dragged or double-clicked to set "threshold" and "ceiling" as host-notified gestures.
// Paints no background: the editor's dark well lies underneath.
class ScopeView : public juce::Component, public juce::SettableTooltipClient, public juce::Timer
{
public:
    static constexpr int numColumns = 460;

    explicit ScopeView(BrimtoneAudioProcessor& processor);
    ~ScopeView() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    juce::Rectangle<float> plotArea() const;
    float levelToY(float level) const;
    float yToDecibels(float y) const;
    int lineAt(juce::Point<float> position) const;
    void pushColumn(const ScopeColumn& column);

    // The label of a line (1 CEIL, 2 THR) at its parameter's value: "THR -6.0".
    static juce::String lineLabel(int line, float value);

private:
    friend struct ScopeViewProbe;

    const ScopeColumn& columnAt(int i) const;
    juce::RangedAudioParameter* parameterOfLine(int line) const;
    void endDrag();
    float decibelsToY(float decibels) const;
    void placeColumns();
    bool isGridColumn(int i) const;
    void scrollSilenceIn();
    juce::Rectangle<int> movingArea() const;
    juce::Rectangle<int> titleArea() const;
    bool easeLines();

    void drawTitleAndLegend(juce::Graphics& g) const;
    void drawLevelGrid(juce::Graphics& g) const;
    void drawTimeGrid(juce::Graphics& g) const;
    void drawInputTrace(juce::Graphics& g);
    void drawOutputBand(juce::Graphics& g);
    void drawClippedArea(juce::Graphics& g);
    void drawOutputLine(juce::Graphics& g);
    void drawLines(juce::Graphics& g) const;
    void drawNowEdge(juce::Graphics& g) const;

    std::atomic<float>* ceilingValue = nullptr;
    std::atomic<float>* thresholdValue = nullptr;
    std::atomic<float>* softModeValue = nullptr;
    juce::RangedAudioParameter* ceilingParam = nullptr;
    juce::RangedAudioParameter* thresholdParam = nullptr;
    std::array<ScopeColumn, numColumns> history{};
    int writeIndex = 0;
    uint32_t columnsWritten = 0;
    MeterHistoryReader meterReader;
    int idleTicks = 0;
    int blankColumns = 0;
    bool dirty = true;
    int hoverLine = 0;
    int dragLine = 0;
    float shownCeiling = 0.0f;
    float shownThresholdLine = 0.0f;
    float dragStartValue = 0.0f;
    float dragStartY = 0.0f;
    bool dragOnMirror = false;
    // Where each column's levels lie in the current paint, oldest first.
    std::array<float, numColumns> driveY{};
    std::array<float, numColumns> outputY{};
    juce::Path upperPath;
    juce::Path lowerPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScopeView)
};
