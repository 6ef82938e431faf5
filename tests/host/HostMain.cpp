/*
 * Runs all GoogleTest tests on the JUCE message thread once JUCE is up, or, with --render, renders
 * through a module instead. The return value becomes the process exit code. main stores the
 * arguments for the application class and hands control to JUCE's own main.
 */
#include "ModuleRender.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
int savedArgc = 0;
char** savedArgv = nullptr;

// Runs the tests (or a render) on the message thread once JUCE is up, then quits with the result.
class HostTestApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "BrimtoneHostTests"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void shutdown() override {}

    void initialise(const juce::String&) override
    {
        // The return value must be set before quit so JUCE's main returns it as the exit code.
        setApplicationReturnValue(renderRequested() ? renderFromArguments() : runTests());
        quit();
    }

private:
    static bool renderRequested() { return savedArgc > 1 && juce::String(savedArgv[1]) == "--render"; }

    static int renderFromArguments()
    {
        // Exactly four arguments: program, the flag, module bundle and output file; otherwise exit
        // code 2.
        if (savedArgc != 4)
        {
            std::fprintf(stderr, "usage: BrimtoneHostTests --render <module.vst3> <output.wav>\n");
            return 2;
        }
        return renderThroughModule(juce::File(savedArgv[2]), juce::File(savedArgv[3])) ? 0 : 1;
    }

    static int runTests()
    {
        ::testing::InitGoogleTest(&savedArgc, savedArgv);
        return RUN_ALL_TESTS();
    }
};

juce::JUCEApplicationBase* createApplication()
{
    return new HostTestApplication();
}
} // namespace

int main(int argc, char* argv[])
{
    savedArgc = argc;
    savedArgv = argv;
    // Must be set before JUCEApplicationBase::main, which creates the application through this
    // pointer.
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
