#include "AllocationCounter.h"
#include "AudioThread.h"
#include "GuiTestKit.h"
#include "ModuleLoader.h"
#include "TemporaryHome.h"
#include "TestSignal.h"
#include "X11Screen.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

// The module's own editor in a window of this host, seen and driven only through the X server,
// as a user would: the plug-in draws and handles input with its own copy of JUCE.
namespace
{
using guitest::colourDistance;

constexpr int curveIndex = 3;
constexpr int dcFilterIndex = 8;
constexpr int bypassIndex = 10;
constexpr int canvasWidth = 1000;
const juce::Point<int> windowOrigin{40, 40};
const juce::Colour canvasBackground{0xff0b0c0e};

struct Spot
{
    const char* name;
    juce::Point<float> at; // canvas units
    bool control;
};

// Light faces (clear of their texts) where the layout puts controls, and canvas background in the
// gaps between the cards.
const Spot layoutSpots[] = {
    {"curve key Silk", {85, 425}, true},
    {"curve key Warm", {85, 560}, true},
    {"oversampling key 8x", {938, 430}, true},
    {"switch DC FILTER", {972, 569}, true},
    {"switch SOFT MODE", {708, 325}, true},
    {"drive knob", {286, 453}, true},
    {"mix knob", {794, 398}, true},
    {"ceiling knob", {794, 514}, true},
    {"threshold knob", {671, 451}, true},
    {"between the signal card and the cards below", {500, 304}, false},
    {"left of the curve card", {3, 450}, false},
    {"between the curve and drive cards", {158, 450}, false},
};

// Counts the gestures the module reports to its host.
class GestureLog : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        ++begins[index];
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override { ++ends[index]; }

    std::map<int, int> begins, ends;
};

void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

template <typename Predicate>
bool waitFor(Predicate done, int timeoutMs = 10000)
{
    for (int waited = 0; !done() && waited < timeoutMs; waited += 20)
        pump(20);
    return done();
}

int heightFor(int width)
{
    return juce::roundToInt(static_cast<float>(width) * 0.64f);
}

class HostedEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.isOpen()) << "needs an X display with the XTEST extension";
        loaded = loadModule(juce::File(BRIMTONE_VST3_BUNDLE), TestSignal::sampleRate, TestSignal::blockSize);
        ASSERT_NE(loaded.instance, nullptr) << loaded.error;
        plugin().prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
        plugin().addListener(&gestures);
        audio = std::make_unique<AudioThread>(
            [this, buffer = juce::AudioBuffer<float>(TestSignal::numChannels, TestSignal::blockSize),
             midi = juce::MidiBuffer(), block = 0]() mutable { playBlock(buffer, midi, block++); });
    }

    void TearDown() override
    {
        close();
        audio.reset();
        if (loaded.instance != nullptr)
            plugin().removeListener(&gestures);
    }

    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    // A block of the hot test signal in beats that decay, twice a second, so every display keeps
    // moving.
    void playBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int block)
    {
        const auto seconds = block * TestSignal::blockSize / TestSignal::sampleRate;
        TestSignal::fill(buffer, block * TestSignal::blockSize);
        buffer.applyGain(0.2f + 0.8f * std::exp(-5.0f * static_cast<float>(std::fmod(seconds, 0.5))));
        plugin().processBlock(buffer, midi);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Opens the editor in a window of its own, as a host shows it, and waits until it is drawn.
    bool open()
    {
        editor.reset(plugin().createEditorIfNeeded());
        if (editor == nullptr)
            return false;
        editor->setTopLeftPosition(windowOrigin);
        editor->addToDesktop(0);
        editor->setVisible(true);
        return waitFor([this] { return layoutIsDrawn(); });
    }

    void close()
    {
        if (editor == nullptr)
            return;
        // This JUCE's XEmbedComponent answers a resize of the plug-in's window with a message that
        // refers to itself: such messages must run before the window goes.
        pump(200);
        plugin().editorBeingDeleted(editor.get());
        editor.reset();
        pump(50);
    }

    // True once the plug-in has followed and drawn itself at the new size.
    bool resizeFromHost(int width)
    {
        editor->setSize(width, heightFor(width));
        return waitFor([&] { return editor->getWidth() == width && layoutIsDrawn(); });
    }

    juce::Rectangle<int> windowArea() const { return editor->getScreenBounds(); }

    juce::Point<int> onScreen(juce::Point<float> canvasPoint) const
    {
        const auto scale = static_cast<float>(editor->getWidth()) / canvasWidth;
        return windowArea().getPosition() + (canvasPoint * scale).roundToInt();
    }

    juce::Image captureWindow() const { return screen.capture(windowArea()); }

    juce::Colour colourAt(const juce::Image& shot, juce::Point<float> canvasPoint) const
    {
        const auto p = onScreen(canvasPoint) - windowArea().getPosition();
        return shot.getPixelAt(p.x, p.y);
    }

    bool layoutIsDrawn() const
    {
        const auto shot = captureWindow();
        for (const auto& spot : layoutSpots)
            if ((colourDistance(colourAt(shot, spot.at), canvasBackground) > 40) != spot.control)
                return false;
        return true;
    }

    void click(juce::Point<float> canvasPoint)
    {
        screen.moveTo(onScreen(canvasPoint));
        pump(60);
        screen.pressButton(true);
        pump(60);
        screen.pressButton(false);
        pump(60);
    }

    void drag(juce::Point<int> from, juce::Point<int> to)
    {
        screen.moveTo(from);
        pump(60);
        screen.pressButton(true);
        pump(60);
        constexpr int steps = 10;
        for (int i = 1; i <= steps; ++i)
        {
            screen.moveTo(from + (to - from) * i / steps);
            pump(40);
        }
        screen.pressButton(false);
        pump(100);
    }

    // "uiSize" as the module stores it in the state the host saves.
    juce::var storedWidth()
    {
        juce::MemoryBlock hostState;
        plugin().getStateInformation(hostState);
        const auto host =
            juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int)hostState.getSize());
        juce::MemoryBlock component;
        if (host != nullptr)
            if (const auto* element = host->getChildByName("IComponent"))
                component.fromBase64Encoding(element->getAllSubText());
        const auto state =
            juce::AudioProcessor::getXmlFromBinary(component.getData(), (int)component.getSize());
        return state != nullptr ? state->getStringAttribute("uiSize", {}) : juce::String("no state");
    }

    float value(int index) { return plugin().getParameters()[index]->getValue(); }

    void setBypass(bool on)
    {
        plugin().getParameters()[bypassIndex]->setValueNotifyingHost(on ? 1.0f : 0.0f);
    }

    void save(const juce::Image& shot, const juce::String& name) const
    {
        juce::File file(juce::String(BRIMTONE_EDITOR_SHOTS) + "/" + name + ".png");
        file.deleteFile();
        juce::FileOutputStream stream(file);
        EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(shot, stream)) << name;
    }

    X11Screen screen;
    LoadedModule loaded;
    GestureLog gestures;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<AudioThread> audio;
};

// Screenshots of the whole window go into the build tree, to be looked at.
TEST_F(HostedEditor, OpensAndScalesToTheWidthTheHostGives)
{
    auto* const hostDefault = &juce::LookAndFeel::getDefaultLookAndFeel();
    ASSERT_TRUE(open()) << "the editor's controls did not appear where the layout puts them";
    EXPECT_GE(editor->getWidth(), 800);
    EXPECT_LE(editor->getWidth(), 1400);
    EXPECT_EQ(editor->getHeight(), heightFor(editor->getWidth()));

    for (const int width : {800, 1000, 1500})
    {
        EXPECT_TRUE(resizeFromHost(width)) << "the controls are not where the layout puts them at " << width;
        ASSERT_EQ(editor->getBounds().getHeight(), heightFor(width));
        const auto shot = captureWindow();
        save(shot, "editor-" + juce::String(width));

        for (const auto& spot : layoutSpots)
            EXPECT_EQ(colourDistance(colourAt(shot, spot.at), canvasBackground) > 40, spot.control)
                << spot.name << " at width " << width;
    }
    EXPECT_EQ(storedWidth(), juce::var()) << "a resize by the host is not the user's";

    // The module's default look-and-feel, which finds its typefaces, stays inside the module.
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), hostDefault);
}

// The tip of the Crisp key opens above and to the right of the pointer, over the drive knob.
// JUCE shows tips on Linux only while its window is the active one, so the user clicks into it
// first.
TEST_F(HostedEditor, ShowsATooltipWhenThePointerRests)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(resizeFromHost(1000));
    const juce::Point<float> overTheTip{300, 480};
    const auto before = colourAt(captureWindow(), overTheTip);
    click({500, 54});
    screen.moveTo(onScreen({81, 505}));
    ASSERT_TRUE(waitFor([&] { return colourDistance(colourAt(captureWindow(), overTheTip), before) > 40; }));

    save(captureWindow(), "editor-tooltip");
}

TEST_F(HostedEditor, ClicksOnAKeyAndASwitchReachTheHostAsGestures)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(resizeFromHost(1000));

    click({81, 505}); // Crisp
    ASSERT_TRUE(waitFor([&] { return value(curveIndex) == 0.75f; }));
    EXPECT_EQ(gestures.begins[curveIndex], 1);
    EXPECT_EQ(gestures.ends[curveIndex], 1);

    click({926, 569}); // DC FILTER
    ASSERT_TRUE(waitFor([&] { return value(dcFilterIndex) == 0.0f; }));
    EXPECT_EQ(gestures.begins[dcFilterIndex], 1);
    EXPECT_EQ(gestures.ends[dcFilterIndex], 1);
}

TEST_F(HostedEditor, ReopensAtTheWidthLastDraggedTo)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(resizeFromHost(1000));
    const auto corner = windowArea().getBottomRight() - juce::Point<int>(5, 5);
    drag(corner, corner + juce::Point<int>(200, 128));
    ASSERT_TRUE(waitFor([&] { return editor->getWidth() > 1100; })) << editor->getWidth();
    pump(200);
    const auto dragged = editor->getWidth();
    EXPECT_EQ(editor->getHeight(), heightFor(dragged));
    EXPECT_EQ(storedWidth(), juce::var(juce::String(dragged)));

    EXPECT_TRUE(resizeFromHost(900));
    EXPECT_EQ(storedWidth(), juce::var(juce::String(dragged)));

    close();
    ASSERT_TRUE(open());
    EXPECT_EQ(editor->getWidth(), dragged);
}
// The whole editor as the user sees it, playing and bypassed, at the smallest usual width and
// the largest; the screenshots are written to be looked at.
TEST_F(HostedEditor, ShowsTheWholeEditorPlayingAndBypassed)
{
    ASSERT_TRUE(open());
    screen.moveTo(windowArea().getTopLeft() - juce::Point<int>(20, 20)); // no tooltip in the pictures
    const juce::Point<float> silkKey{80, 418};
    const juce::Rectangle<float> scope{280, 100, 660, 170};
    for (const int width : {1000, 1500})
    {
        ASSERT_TRUE(resizeFromHost(width));
        pump(1500);
        const auto playing = captureWindow();
        save(playing, "editor-" + juce::String(width) + "-playing");
        pump(300);
        const auto later = captureWindow();
        int moved = 0;
        for (float x = scope.getX(); x < scope.getRight(); x += 4)
            for (float y = scope.getY(); y < scope.getBottom(); y += 4)
                moved += colourDistance(colourAt(playing, {x, y}), colourAt(later, {x, y})) > 24 ? 1 : 0;
        EXPECT_GT(moved, 50) << "the scope follows the audio at width " << width;

        setBypass(true);
        const auto clearKey = colourAt(playing, silkKey);
        ASSERT_TRUE(waitFor([&] { return colourAt(captureWindow(), silkKey).getBrightness() < 0.35f; }))
            << "the veil comes in at width " << width;
        pump(400);
        const auto bypassed = captureWindow();
        save(bypassed, "editor-" + juce::String(width) + "-bypassed");
        const auto veiledKey = colourAt(bypassed, silkKey);
        EXPECT_NEAR(veiledKey.getBrightness(), clearKey.getBrightness() * 0.26f, 0.03f)
            << veiledKey.toString();
        const auto topEdge = colourAt(bypassed, {500, 1});
        EXPECT_GT(topEdge.getBlue(), topEdge.getGreen() + 40)
            << "violet along the top edge " << topEdge.toString();

        setBypass(false);
        ASSERT_TRUE(waitFor([&] { return colourDistance(colourAt(captureWindow(), silkKey), clearKey) < 8; }))
            << "the veil goes at width " << width;
    }
}

// The preset menu the preset key opens, in the glass look: factory presets, then the user's
// files (from a temporary home, never the real one), then saving and the folder.
TEST_F(HostedEditor, OpensThePresetMenuUnderThePresetKey)
{
    const TemporaryHome home;
    const auto folder = home.folder.getChildFile(".config/Ostravane/Brimtone/Presets");
    ASSERT_TRUE(folder.createDirectory());
    for (const auto* name : {"My Master", "Vocal Bus"})
        ASSERT_TRUE(
            folder.getChildFile(juce::String(name) + ".btpreset")
                .replaceWithText(
                    "<BrimtonePreset version=\"1\"><PARAM id=\"drive\" value=\"5.0\"/></BrimtonePreset>"));

    ASSERT_TRUE(open());
    ASSERT_TRUE(resizeFromHost(1000));
    const juce::Point<float> belowTheKey{500, 296}; // the signal card's lower edge, clear of the menu's texts
    const auto before = colourAt(captureWindow(), belowTheKey);
    click({500, 24});
    ASSERT_TRUE(waitFor([&] { return colourDistance(colourAt(captureWindow(), belowTheKey), before) > 40; }))
        << "no menu under the preset key";
    pump(200);
    save(screen.capture(windowArea().withHeight(windowArea().getHeight() + 40)), "editor-preset-menu");
    const auto menu = colourAt(captureWindow(), belowTheKey);
    EXPECT_LT(colourDistance(menu, juce::Colour(0xff1c1e23)), 24) << menu.toString();

    click({950, 470}); // anywhere else closes it
    EXPECT_TRUE(waitFor([&] { return colourDistance(colourAt(captureWindow(), belowTheKey), before) < 8; }));
}

// How often each of JUCE's timer threads (the host's and the module's) woke up per second while
// the message loop ran for the given time: a timer left running keeps its thread waking.
std::map<juce::String, double> timerThreadWakeups(int ms)
{
    const auto count = []
    {
        std::map<juce::String, juce::int64> switches;
        for (const auto& task :
             juce::File("/proc/self/task").findChildFiles(juce::File::findDirectories, false))
            if (task.getChildFile("comm").loadFileAsString().trim() == "JUCE Timer")
                for (const auto& line :
                     juce::StringArray::fromLines(task.getChildFile("status").loadFileAsString()))
                    if (line.startsWith("voluntary_ctxt_switches:"))
                        switches[task.getFileName()] =
                            line.fromFirstOccurrenceOf(":", false, false).trim().getLargeIntValue();
        return switches;
    };
    const auto before = count();
    pump(ms);
    std::map<juce::String, double> rates;
    for (const auto& [task, n] : count())
        if (before.count(task) != 0)
            rates[task] = static_cast<double>(n - before.at(task)) * 1000.0 / ms;
    return rates;
}

long bytesInUse()
{
    const auto info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

// The middle of the readings from..to: a reading or two taken while something of the framework's
// comes and goes does not move it.
long medianOf(std::vector<long> readings, size_t from, size_t to)
{
    std::vector<long> part(readings.begin() + static_cast<long>(from),
                           readings.begin() + static_cast<long>(to));
    std::nth_element(part.begin(), part.begin() + static_cast<long>(part.size() / 2), part.end());
    return part[part.size() / 2];
}

// Nothing of a closed editor stays: no object (the module's allocations are counted here too),
// nothing that could call into freed memory (which is overwritten, so such a call would crash),
// and no timer still running once the last window is closed.
// The framework's text caches keep the typefaces of closed editors until newer text pushes them
// out, which comes and goes by some hundred kilobytes; an editor itself takes thousands of
// objects and megabytes, so the middle readings of the first and the last ten are compared.
TEST_F(HostedEditor, OpensAndClosesManyTimesWhileAudioRuns)
{
    mallopt(M_PERTURB, 0xa5);
    const auto cycle = [&](int i)
    {
        ASSERT_TRUE(open());
        if (i % 2 == 1)
            setBypass(true);
        pump(60);
        close();
        setBypass(false);
    };

    pump(300); // the module starts its timer thread with the audio
    const auto wakeupsWithoutEditor = timerThreadWakeups(1000);
    const auto before = liveAllocations();
    ASSERT_TRUE(open());
    EXPECT_GT(liveAllocations() - before, 1000) << "the module's allocations are counted";
    close();
    for (int i = 0; i < 4; ++i)
        cycle(i);

    constexpr size_t editors = 30;
    std::vector<long> objects, bytes;
    for (size_t i = 0; i < editors; ++i)
    {
        cycle(static_cast<int>(i));
        objects.push_back(liveAllocations());
        bytes.push_back(bytesInUse());
    }

    const auto wakeupsAfterwards = timerThreadWakeups(1000);
    mallopt(M_PERTURB, 0);

    // Twenty editors lie between the first ten readings and the last ten.
    EXPECT_LT(medianOf(objects, editors - 10, editors) - medianOf(objects, 0, 10), 600)
        << "objects left behind by twenty editors";
    EXPECT_LT(medianOf(bytes, editors - 10, editors) - medianOf(bytes, 0, 10), 3000000)
        << "bytes left behind by twenty editors";
    // Each editor that left its 60 Hz timers running would add some sixty wake-ups a second; the
    // margin is for the host's own timers, which run a little more once its windows have been open.
    for (const auto& [thread, rate] : wakeupsAfterwards)
        if (wakeupsWithoutEditor.count(thread) != 0)
            EXPECT_LT(rate, 1.3 * wakeupsWithoutEditor.at(thread) + 30.0)
                << "timer thread " << thread << " still wakes as if an editor were open";
    EXPECT_EQ(wakeupsAfterwards.size(), wakeupsWithoutEditor.size());
}
} // namespace
