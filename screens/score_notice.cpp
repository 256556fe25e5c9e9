/*
 * Keeps one text and the clock time it lapses at; each read compares the two, so nothing has to
 * count it down.
 */
#include "screens/score_notice.h"

#include "core/timestep.h"

static const double SHOWN_SECONDS = 8;

static std::string notice;
static double shownUntil = 0;

void showScoreNotice(const std::string& text) {
    if (text.empty()) return;
    notice = text;
    shownUntil = clockNow() + SHOWN_SECONDS;
}

void clearScoreNotice() { notice.clear(); }

std::string scoreNoticeNow() { return clockNow() <= shownUntil ? notice : std::string(); }
