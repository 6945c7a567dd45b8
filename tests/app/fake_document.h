#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell_document.h"
#include "document/file_signature.h"
#include "platform/host.h"

// A main document for the shell's tests: opens any file that starts with "QH" unless told
// to refuse it, saves unless told to fail, and closes like the real one (views first, then
// the save question).
class FakeDocument : public ShellDocument {
public:
    bool open = false;
    bool modified = false;
    bool saveFails = false;
    bool declined = false;
    std::string courseName;
    std::string path;
    std::vector<std::string> calls;
    // Files refused, each with the reason the real document would find (None: it said why).
    std::map<std::string, CourseFileProblem> refusals;
    CourseFileProblem problem = CourseFileProblem::None;
    // What JudgeOpenFile says.
    std::string fileProblem;

    FakeDocument() { SetMainDocument(this); }
    ~FakeDocument() override { SetMainDocument(nullptr); }

    // Open at once, without a file.
    void Pretend(std::string name, std::string file) {
        open = true;
        courseName = std::move(name);
        path = std::move(file);
    }

    bool IsOpen() const override { return open; }
    bool IsModified() const override { return modified; }
    std::string CourseName() const override { return courseName; }
    std::string FilePath() const override { return path; }
    int OpenCourseFile(const std::string& file) override {
        calls.push_back("open " + file);
        problem = CourseFileProblem::None;
        if (const auto refused = refusals.find(file); refused != refusals.end()) {
            problem = refused->second;
            return 0;
        }
        std::ifstream in(file, std::ios::binary);
        char head[2] = {};
        if (!in.read(head, 2)) return 0;
        // The stand-ins' "QH", or the signature of a timetable of the program's own.
        const bool signedFile = head[0] == static_cast<char>(kCourseFileSignature[0]) && head[1] == 'Q';
        if ((head[0] != 'Q' || head[1] != 'H') && !signedFile) return 0;
        open = true;
        modified = false;
        path = file;
        courseName = std::filesystem::path(file).stem().string();
        CurrentHost().InvalidateMainWindow();
        return 1;
    }
    CourseFileProblem OpenProblem() const override { return problem; }
    int SaveCourseFile() override {
        calls.push_back("save");
        declined = false;
        if (!open || saveFails) return 0;
        modified = false;
        return 1;
    }
    OpenFileProblem JudgeOpenFile() override { return {.text = fileProblem}; }
    // Says `reason` alone, as for a user who declines the whole save.
    int SaveWholeToNewFile(std::string_view reason, OthersWork) override {
        calls.push_back("save whole");
        HostMessage(std::string(reason));
        declined = true;
        return 0;
    }
    bool SaveDeclined() const override { return declined; }
    // While `fileProblem` says something: says it, and lets the timetable go.
    CloseOffer OfferWholeSaveBeforeClose() override {
        if (fileProblem.empty()) return CloseOffer::FileAsLeft;
        calls.push_back("offer whole save");
        HostMessage(fileProblem);
        return CloseOffer::Close;
    }
    void CloseCourseFile() override {
        calls.push_back("close");
        if (!open) return;
        if (modified) {
            const MsgResult r = HostMessage("课程表数据有变动,是否保存?", "提示", MsgButtons::YesNoCancel, MsgIcon::Question);
            if (r == MsgResult::Cancel) return;
            if (r == MsgResult::Yes && !SaveCourseFile()) return;
        }
        CurrentHost().CloseDocumentViews();
        open = false;
        modified = false;
        courseName.clear();
        path.clear();
    }
};
