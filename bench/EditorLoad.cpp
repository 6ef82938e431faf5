// What the open editor costs: the message thread's CPU time per second of wall time, with the
// editor in a window at each width, its displays moving on loud audio and bypass off. The audio
// runs in real time on a thread of its own, as a host's would. Run it under an X server (Xvfb
// draws with JUCE's software renderer, as a Linux desktop does):
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" BrimtoneEditorLoad [seconds] [repeats] [width...]
//
// Only the CPU time of the message thread is counted, so other work on the machine changes the
// figures little; each width is measured repeats times.
#include "BrimtoneAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

namespace juce
{
// The message loop's single step; JUCE keeps its declaration private to the events module.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;
constexpr double beatsPerSecond = 2.0;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A sine above full scale in beats that decay, so every display keeps moving.
void fillLoudBeats(juce::AudioBuffer<float>& buffer, int64_t firstSample)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto seconds = static_cast<double>(firstSample + i) / sampleRate;
        const auto sinceBeat = std::fmod(seconds * beatsPerSecond, 1.0) / beatsPerSecond;
        const auto level = 1.6 * (0.15 + 0.85 * std::exp(-sinceBeat * 5.0));
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample(
                channel, i,
                static_cast<float>(level *
                                   std::sin(juce::MathConstants<double>::twoPi * 110.0 * seconds + channel)));
    }
}

// Processes blocks at the pace of real time until stopped.
class RealTimeAudio
{
public:
    explicit RealTimeAudio(BrimtoneAudioProcessor& processor)
        : thread([this, &processor] { run(processor); })
    {
    }

    ~RealTimeAudio()
    {
        stop = true;
        thread.join();
    }

private:
    void run(BrimtoneAudioProcessor& processor)
    {
        juce::AudioBuffer<float> buffer(numChannels, blockSize);
        juce::MidiBuffer midi;
        const auto blockDuration = std::chrono::duration<double>(blockSize / sampleRate);
        auto due = std::chrono::steady_clock::now();
        for (int64_t sample = 0; !stop.load(); sample += blockSize)
        {
            fillLoudBeats(buffer, sample);
            processor.processBlock(buffer, midi);
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockDuration);
            std::this_thread::sleep_until(due);
        }
    }

    std::atomic<bool> stop{false};
    std::thread thread;
};

struct Settings
{
    double seconds = 10.0;
    int repeats = 3;
    std::vector<int> widths{1000, 1500};
};

Settings settingsFrom(const juce::StringArray& args)
{
    Settings settings;
    if (args.size() > 0)
        settings.seconds = juce::jmax(1.0, args[0].getDoubleValue());
    if (args.size() > 1)
        settings.repeats = juce::jmax(1, args[1].getIntValue());
    if (args.size() > 2)
    {
        settings.widths.clear();
        for (int i = 2; i < args.size(); ++i)
            settings.widths.push_back(juce::jlimit(800, 1500, args[i].getIntValue()));
    }
    return settings;
}

// The share of one core the message thread used while the loop ran for the given time.
double messageThreadLoad(double seconds)
{
    const auto cpuBefore = threadCpuSeconds();
    const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
    const auto end = wallBefore + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue(false); // waits for the next message, as a host's loop does
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;
    return (threadCpuSeconds() - cpuBefore) / wall;
}

int measure(const Settings& settings)
{
    BrimtoneAudioProcessor processor;
    processor.prepareToPlay(sampleRate, blockSize);
    const RealTimeAudio audio(processor);

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    editor->setTopLeftPosition(20, 20);
    editor->addToDesktop(0);
    editor->setVisible(true);

    std::printf("message thread CPU, %% of one core, %.0f s each\n", settings.seconds);
    for (const auto width : settings.widths)
    {
        editor->setSize(width, juce::roundToInt(static_cast<float>(width) * 0.64f));
        messageThreadLoad(2.0); // the displays fill and the background is rendered
        std::printf("width %4d:", width);
        for (int i = 0; i < settings.repeats; ++i)
            std::printf(" %6.2f", 100.0 * messageThreadLoad(settings.seconds));
        std::printf("\n");
        std::fflush(stdout);
    }

    processor.editorBeingDeleted(editor.get());
    editor.reset();
    return 0;
}

class EditorLoadApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "BrimtoneEditorLoad"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void shutdown() override {}

    void initialise(const juce::String& commandLine) override
    {
        setApplicationReturnValue(measure(settingsFrom(juce::StringArray::fromTokens(commandLine, false))));
        quit();
    }
};

juce::JUCEApplicationBase* createApplication()
{
    return new EditorLoadApplication();
}
} // namespace

// A JUCE application, so that JUCE handles the X server's errors as a desktop program does.
int main(int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
