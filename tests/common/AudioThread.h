#pragma once

#include <atomic>
#include <thread>

// Calls the body over and over on a thread of its own, as an audio thread calls the processor,
// until it goes out of scope, however the test ends.
class AudioThread
{
public:
    template <typename Body>
    explicit AudioThread(Body body)
        : thread(
              [this, body]() mutable
              {
                  while (!stop.load())
                      body();
              })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

private:
    std::atomic<bool> stop{false};
    std::thread thread;
};
