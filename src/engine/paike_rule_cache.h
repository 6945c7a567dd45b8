#pragma once
// What the rule checks read from tables a run never changes (period tags, limits, exclusive
// partners, classroom types), read once per teacher and per grade's subject at each of the
// school's slots. Only a run uses it: between Start and Stop nothing edits those tables.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/paike_checks.h"

class PaikeRuleCache {
public:
    // tagOk per slot; each limit per value of the part of the slot it depends on (see
    // SlotKeys). An empty list stands for every slot allowed (tagOk) or without limit.
    struct TeacherRules {
        std::vector<std::uint8_t> tagOk;  // not barred
        std::vector<int> dayWubie, day, weekKejie, weekWubie;
        std::vector<std::string> exclusive;
    };
    struct SubjectRules {
        std::string roomType;
        std::vector<std::uint8_t> tagOk;
        std::vector<int> dayWubie, day, weekKejie, weekWubie;
        int quanxiao = 0;
        std::vector<std::string> dayExclusive;
    };
    static bool Allowed(const std::vector<std::uint8_t>& tagOk, std::size_t slot) {
        return tagOk.empty() || tagOk[slot] != 0;
    }
    static int Limit(const std::vector<int>& limits, std::size_t key) { return limits.empty() ? 0 : limits[key]; }
    // Where a slot's limits sit in the limit lists: day and half-day, day, half-day and
    // period, half-day.
    struct SlotKeys {
        std::uint8_t dayWubie = 0, day = 0, weekKejie = 0, weekWubie = 0;
    };
    const SlotKeys& Keys(std::size_t slot) const { return keys_[slot]; }

    // Indexes the slots of the context's school and forgets every rule read before.
    void Start(const PaikeCheckContext& ctx);
    void Stop();
    bool Active() const { return ctx_ != nullptr; }
    // The school slot equal to ts, or -1 (not a school slot, or a field outside 0..9).
    int SlotIndex(const Timeslice& ts) const;
    const TeacherRules& Teacher(const std::string& teacher);
    const SubjectRules& Subject(const std::string& grade, const std::string& subject);

private:
    // The limit at a slot of each key value; empty when every one is 0.
    template <class LimitAt>
    std::vector<int> Limits(const std::vector<Timeslice>& at, LimitAt limit) const;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    const PaikeCheckContext* ctx_ = nullptr;
    std::vector<Timeslice> slots_;
    std::vector<SlotKeys> keys_;  // per slot
    // A slot of each key value, in the order of the values' indexes.
    std::vector<Timeslice> dayWubieAt_, dayAt_, weekKejieAt_, weekWubieAt_;
    std::array<std::int16_t, 1000> index_{};
    std::unordered_map<std::string, TeacherRules, TextHash, std::equal_to<>> teachers_;
    std::unordered_map<std::string, SubjectRules, TextHash, std::equal_to<>> subjects_;
    std::string key_;
};
