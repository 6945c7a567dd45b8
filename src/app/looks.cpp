/*
 * Maps look command ids to a style and a colour set. NormalizeLookId brings a stored id into
 * range. LookSelector::Select turns an id into a Look and remembers the last of the four styles
 * with ids 215-218. ColorsOf gives the thirteen colours of a style in the field order of
 * LookColors. LookMenuItems lists only ids 215-219, so 205-214 have no menu item here.
 */
#include "app/looks.h"

#include <algorithm>
#include <cmath>

int NormalizeLookId(int stored) {
    // For example 210 stays 210, while 0 or 220 become 215.
    return stored >= kFirstLookId && stored <= kLastLookId ? stored : kDefaultLookId;
}

const std::vector<LookMenuItem>& LookMenuItems() {
    // Built once on the first call; the reference stays valid for the whole run.
    static const std::vector<LookMenuItem> items = {
        {215, "Office 2007 (蓝色样式)(&B)"}, {216, "Office 2007 (黑色样式)(&L)"}, {217, "Office 2007 (银色样式)(&S)"},
        {218, "Office 2007 (水绿色样式)(&A)"}, {219, "Windows 7(&D)"},
    };
    return items;
}

Look LookSelector::Select(int id) {
    switch (id) {
    // Ids 205-210 and 219 give a fixed style and leave the remembered one untouched.
    case 205: return {id, LookStyle::Base, false};
    case 206: return {id, LookStyle::OfficeXp, false};
    case 207: return {id, LookStyle::Windows, false};
    case 208: return {id, LookStyle::Office2003, false};
    case 209: return {id, LookStyle::Vs2005, false};
    case 210: return {id, LookStyle::Vs2008, false};
    // Ids 215-218 record their style and fall through to the shared return.
    case 215: office2007_ = LookStyle::Office2007Blue; break;
    case 216: office2007_ = LookStyle::Office2007Black; break;
    case 217: office2007_ = LookStyle::Office2007Silver; break;
    case 218: office2007_ = LookStyle::Office2007Aqua; break;
    case 219: return {id, LookStyle::Windows7, true};
    default: break;  // 211-214: the Office 2007 style in use
    }
    // Any other id lands here too, not only 211-214: Select(217) then Select(212) gives id 212
    // with the style of 217, and Select(300) gives id 300 with the remembered style.
    return {id, office2007_, false};
}

LookColors ColorsOf(LookStyle style) {
    switch (style) {
    case LookStyle::Base:
        return {0xD4D0C8, 0xECE9D8, 0xD4D0C8, 0x808080, 0x404040, 0x000000, 0xFFFFFF,
                0xD4D0C8, 0x000000, 0xD4D0C8, 0xC0C0C0, 0xFFFFFF, 0x000000};
    case LookStyle::OfficeXp:
        return {0xDBD8D1, 0xF7F6F3, 0xDBD8D1, 0x848284, 0x404040, 0x000000, 0xFFFFFF,
                0xB6BDD2, 0x000000, 0xDBD8D1, 0xC9C6BE, 0xFFFFFF, 0x000000};
    case LookStyle::Windows:
        return {0xECE9D8, 0xFFFFFF, 0xECE9D8, 0x7F9DB9, 0x404040, 0x000000, 0xFFFFFF,
                0x3A6EA5, 0xFFFFFF, 0xECE9D8, 0xDDDACB, 0xFFFFFF, 0x000000};
    case LookStyle::Office2003:
        return {0x9EBEF5, 0xE3EFFF, 0x9EBEF5, 0x3B619C, 0x15428B, 0x000000, 0xFFF4CC,
                0x3B619C, 0xFFFFFF, 0x9EBEF5, 0xC4DAFA, 0xFFF4CC, 0x000000};
    case LookStyle::Vs2005:
        return {0xE0DFE3, 0xF5F4F2, 0xE0DFE3, 0xA0A0A0, 0x404040, 0x000000, 0xFFFFFF,
                0x7A96DF, 0xFFFFFF, 0xE0DFE3, 0xD4D0C8, 0xFFFFFF, 0x000000};
    case LookStyle::Vs2008:
        return {0xBCC7D8, 0xE9ECF5, 0xBCC7D8, 0x8E9BBC, 0x30405C, 0x000000, 0xFFFFFF,
                0x4D6082, 0xFFFFFF, 0xBCC7D8, 0xCFD6E5, 0xFFFFFF, 0x000000};
    case LookStyle::Office2007Blue:
        return {0xBFDBFF, 0xDBE8F9, 0xC1D8F0, 0x8DB2E3, 0x3E6AAA, 0x15428B, 0xFFFFFF,
                0x2E5C9A, 0xFFFFFF, 0xBFDBFF, 0xD5E4F7, 0xFFFFFF, 0x15428B};
    case LookStyle::Office2007Black:
        return {0x535353, 0xE1E1E1, 0xC6C6C6, 0x8E8E8E, 0x464646, 0x000000, 0xE8E8E8,
                0x1F1F1F, 0xFFFFFF, 0x535353, 0x8A8A8A, 0xE8E8E8, 0x000000};
    case LookStyle::Office2007Silver:
        return {0xD0D4DD, 0xF2F3F6, 0xDDE0E6, 0xA4A9B4, 0x4C535C, 0x000000, 0xFFFFFF,
                0x6E7582, 0xFFFFFF, 0xD0D4DD, 0xE4E6EB, 0xFFFFFF, 0x000000};
    case LookStyle::Office2007Aqua:
        return {0xC4DDE3, 0xE5F1F4, 0xCFE3E8, 0x89B3BE, 0x2F6573, 0x14454F, 0xFFFFFF,
                0x2F7F8F, 0xFFFFFF, 0xC4DDE3, 0xD9EBEF, 0xFFFFFF, 0x14454F};
    case LookStyle::Windows7:
        return {0xDFE9F5, 0xFFFFFF, 0xF1F5FB, 0xB6BCC6, 0x5C6B80, 0x1E395B, 0xFFFFFF,
                0x1E5BB8, 0xFFFFFF, 0xDFE9F5, 0xEEF3FA, 0xFFFFFF, 0x1E395B};
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; it falls
    // back to the colours of id 215.
    return ColorsOf(LookStyle::Office2007Blue);
}

