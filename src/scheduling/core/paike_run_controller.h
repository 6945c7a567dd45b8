#pragma once
// Drives runs of the automatic scheduling engine for the scheduling dialog: the engine
// runs on one worker thread; the GUI thread polls the progress every 200 ms and carries
// out start, stop, save and delete. Messages go through the current host.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/course_paike.h"

class CCourseDoc;

class PaikeRunController {
public:
    // The ticked classes' IDs, asked for only when a command goes on to collect them.
    using CollectClasses = std::function<std::vector<std::string>()>;

    // Owns an engine on `mainDoc` with a fresh working document.
    PaikeRunController(CCourseDoc& mainDoc, CollectClasses collect);
    // Asks a running engine to stop and waits for it.
    ~PaikeRunController();
    PaikeRunController(const PaikeRunController&) = delete;
    PaikeRunController& operator=(const PaikeRunController&) = delete;

    CoursePaike& Engine() { return engine_; }
    bool Running() const;

    // Start button: asks, deletes the ticked classes' lessons unless kept, resets and runs.
    void Start();
    // Stop button: sets the stop flag, with or without a run.
    void Stop();
    // Save button: the run's new lessons into the main document.
    void Save();
    // Delete button: the ticked classes' lessons out of the main document.
    void DeleteClasses();
    // Closing or viewing the result: false, with the refusal, while running.
    bool RefuseWhileRunning();

    struct Progress {
        std::string text;      // the log box's text; "\r\n" line ends
        bool finished = true;  // the final report has been given; stop polling
    };
    // Called by the GUI timer: the elapsed and count lines while running, then the final
    // report once. Reads only atomics and the stopwatch while the engine runs.
    Progress Poll();
    // Joins the engine thread (tests and tear-down; never while the GUI waits on a run).
    void WaitForRunEnd();

private:
    void CollectIntoEngine();
    void DeleteCollected();
    void ResetEngine();

    CCourseDoc& mainDoc_;
    CollectClasses collect_;
    CoursePaike engine_;
    bool reportPending_ = false;
    std::string countLine_;
    std::string text_;
    std::jthread worker_;  // after the engine: joined before the engine goes
};
