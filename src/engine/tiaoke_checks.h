#pragma once
// Validators of manual adjustment: may a lesson be placed into a cell, may two cells of a
// class or teacher timetable exchange their lessons. Each answers "OK", a refusal text
// ("\r\n" line breaks), or "" (a refusal without reason); callers take only "OK" as consent.
//
// They read only the working tables of the context's document and keep no state, so the
// engine may run them on its working document while the user interface runs them on the
// main document. A context whose text flag is off gets "" in place of every refusal text;
// the verdict is the same either way.
//
// An empty cell is passed as a lesson of type 0 whose ts is the cell's slot.
#include <string>
#include <vector>

#include "model/records.h"

struct PaikeCheckContext;

// ---- Reason texts (code 0..18; anything else gives "") ----
// The indicator chooses the lesson the first line speaks of: a when non-zero, else b.
std::string GetSwapYuanyinText(int indicator, int code, const PaikeCheckContext& ctx, jgCourseAll a,
                               jgCourseAll b);
// a is the picked lesson as the validator hands it over, b the lesson of the target cell.
std::string GetPlaceYuanyinText(int indicator, int code, const PaikeCheckContext& ctx, jgCourseAll a,
                                jgCourseAll b);

// ---- Placing a lesson from the unplaced list onto a target cell ----
// The picked lesson is written to: its classroom (the room accepted, or the last room tried
// when none was), for a combined-class lesson its class (the member tested last), for an
// odd/even-week lesson the subject, teacher and ds of the week half tested last. Odd/even
// lessons append each accepted room to `rooms`, the last week row's first; pass it empty.
std::string CheckPlaceCourse(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target,
                             std::vector<std::string>& rooms);
std::string CheckPlacePutongke(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlacePutongkeOnKong(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlacePutongkeOnPutongke(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlacePutongkeOnDanshuangke(const PaikeCheckContext& ctx, jgCourseAll& picked,
                                            jgCourseAll target);
std::string CheckPlacePutongkeOnZixi(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlaceZixi(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlaceZixiOnKong(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlaceZixiOnPutongke(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlaceZixiOnHebanke(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlaceZixiOnDanshuangke(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlaceZixiOnZixi(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlaceHebanke(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target);
std::string CheckPlaceDanshuangke(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target,
                                  std::vector<std::string>& rooms);
std::string CheckPlaceDanshuangkeOnKong(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target,
                                        std::vector<std::string>& rooms);
std::string CheckPlaceDanshuangkeOnPutongke(const PaikeCheckContext& ctx, jgCourseAll& picked,
                                            jgCourseAll target, std::vector<std::string>& rooms);
std::string CheckPlaceDanshuangkeOnHebanke(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target,
                                           std::vector<std::string>& rooms);
std::string CheckPlaceDanshuangkeOnDanshuangke(const PaikeCheckContext& ctx, jgCourseAll& picked,
                                               jgCourseAll target, std::vector<std::string>& rooms);
std::string CheckPlaceDanshuangkeOnZixi(const PaikeCheckContext& ctx, jgCourseAll& picked, jgCourseAll target,
                                        std::vector<std::string>& rooms);

// ---- Exchanging two cells of a class timetable ----
// The dispatch hands every member its lessons in the order ordinary, combined-class,
// odd/even-week, self-study, empty; reason texts follow the member's order.
std::string CheckSwapBanjiCourse(const PaikeCheckContext& ctx, const jgCourseAll& first, const jgCourseAll& second);
std::string CheckSwapPutongke(const PaikeCheckContext& ctx, const jgCourseAll& a, const jgCourseAll& b);
std::string CheckSwapPutongkeKong(const PaikeCheckContext& ctx, const jgCourseAll& x, const jgCourseAll& empty);
std::string CheckSwapPutongkeZixi(const PaikeCheckContext& ctx, const jgCourseAll& a, const jgCourseAll& zixi);
std::string CheckSwapZixi(const PaikeCheckContext& ctx, const jgCourseAll& a, const jgCourseAll& b);
std::string CheckSwapZixiKong(const PaikeCheckContext& ctx, const jgCourseAll& x, const jgCourseAll& empty);
std::string CheckSwapPutongkeHebanke(const PaikeCheckContext& ctx, const jgCourseAll& a, const jgCourseAll& heban);
std::string CheckSwapHebankeOther(const PaikeCheckContext& ctx, const jgCourseAll& heban, const jgCourseAll& other);
std::string CheckSwapHebankeKong(const PaikeCheckContext& ctx, const jgCourseAll& heban, const jgCourseAll& empty);
std::string CheckSwapHebankeCore(const PaikeCheckContext& ctx, const jgCourseAll& heban, const jgCourseAll& other);
std::string CheckSwapPutongkeDanshuangke(const PaikeCheckContext& ctx, const jgCourseAll& a, const jgCourseAll& b);
std::string CheckSwapDanshuangke(const PaikeCheckContext& ctx, const jgCourseAll& a, const jgCourseAll& b);
std::string CheckSwapDanshuangkeZixi(const PaikeCheckContext& ctx, const jgCourseAll& d, const jgCourseAll& z);
std::string CheckSwapDanshuangkeKong(const PaikeCheckContext& ctx, const jgCourseAll& d, const jgCourseAll& empty);

// ---- Exchanging two cells of a teacher timetable ----
std::string CheckSwapTeacherCourse(const PaikeCheckContext& ctx, const jgCourseAll& first,
                                   const jgCourseAll& second);
std::string CheckSwapTeacherPutongke(const PaikeCheckContext& ctx, const jgCourseAll& a, const jgCourseAll& b);
std::string CheckSwapTeacherPutongkeKong(const PaikeCheckContext& ctx, const jgCourseAll& a,
                                         const jgCourseAll& empty);
// 1 when both records describe the same lesson (every field but lock), else 0.
int IsSameCourse(const jgCourseAll& x, const jgCourseAll& y);
