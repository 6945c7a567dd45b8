#pragma once
// The run of an invigilation arrangement as the dialog drives it: the question, the
// engine on a worker thread, the progress text a GUI timer polls, and the result applied
// to the document on the GUI thread once the worker has been joined.
//
// A run is unfinished from Start until the Poll that joins the worker, applies the
// result and sends hint 218; Start and close are refused during that whole time, so the
// worker never outlives the run and never races a second one.
#include <cstdint>
#include <string>
#include <thread>  // std::jthread

#include "exams/core/jiankao_paike.h"

class CCourseDoc;

// The six options of an arrangement, with the dialog's defaults.
struct JiankaoOptions {
    int buneng_banji_kemu = 1;
    int youxian_nianji_kemu = 1;
    int youxian_kemu = 1;
    int buneng_nianji_kemu = 0;
    int buneng_kemu = 0;
    int kuaisu_bianpai = 1;
};

// "已用时:…毫秒\r\n" while a run goes.
std::string JiankaoElapsedLine(std::int64_t ns);
// "已完成排监考表/总考场数:placed / total" (no line end).
std::string JiankaoCountLine(int placed, int total);
// "100%" when placed equals total, else placed / total as a percentage with two decimals.
std::string JiankaoCompletion(int placed, int total);
// The text shown when a run has ended: counts, completion, time, then the engine's log.
std::string JiankaoFinalReport(int placed, int total, std::int64_t elapsedNs, const std::string& log);

class JiankaoRunController {
public:
    explicit JiankaoRunController(CCourseDoc& doc);
    // Raises stop, then joins the worker.
    ~JiankaoRunController();
    JiankaoRunController(const JiankaoRunController&) = delete;
    JiankaoRunController& operator=(const JiankaoRunController&) = delete;

    // Refuses while unfinished, asks the question, then snapshots the plan and starts the
    // worker. True when a run started.
    bool Start(const JiankaoOptions& options);
    // Asks a running engine to stop; with nothing running it only sets the flag.
    void Stop();

    struct PollResult {
        std::string text;
        bool finished = false;  // true once per run: the poll that applied it
    };
    // Called every 100 ms while unfinished: the running text, or on the first poll after
    // the worker ended the join, the apply, hint 218 and the final report.
    PollResult Poll();

    bool Unfinished() const { return unfinished_; }
    bool CanClose() const { return !unfinished_; }
    // CanClose, with the warning shown when the answer is no.
    bool RequestClose();
    // Joins the worker without touching stop (tests wait for a whole run).
    void WaitForRunEnd();

    JiankaoPaike& Engine() { return engine_; }

private:
    // Deletes the document's duties and adds the run's, then hint 218; a failed run
    // changes nothing and still sends the hint.
    void Apply();

    CCourseDoc& doc_;
    JiankaoPaike engine_;
    bool unfinished_ = false;
    std::string countLine_;
    std::string lastText_;
    std::jthread worker_;  // declared last: joined before the engine goes
};
