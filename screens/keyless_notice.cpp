/*
 * Holds one on-screen warning and the time it runs out, both set when the bindings are noted.
 * Drawing it and asking where it ends go through the same time test and the same fitted size, so a
 * text laid out beneath it matches what is drawn.
 */
#include "screens/keyless_notice.h"

#include "core/translate.h"
#include "render/interface_scale.h"
#include "render/textdraw.h"

#include <allegro5/allegro_font.h>

#include <string>

static const double SHOWN_SECONDS = 12;

static std::string notice;
static double shownUntil = 0;

void noteKeylessControls(const Bindings& bindings) {
    notice = keylessNotice(bindings);
    shownUntil = al_get_time() + SHOWN_SECONDS;
}

// An empty notice never shows, however much time is left.
static bool noticeShows() { return !notice.empty() && al_get_time() <= shownUntil; }

static int noticeSize(GFont* font, const std::string& text, int W) {
    return sizeToFit(font, text, (int)(26 * interfaceScale()), W - 30.0f);
}

void drawKeylessNotice(GFont* font, int W, float top) {
    if (!noticeShows()) return;
    const std::string text = tr(notice.c_str());
    drawOutlinedText(font, text, W / 2, top, noticeSize(font, text, W), ALLEGRO_ALIGN_CENTRE,
                     ALLEGRO_COLOR{1, 0.4f, 0.4f, 1});
}

float keylessNoticeBottom(GFont* font, int W, float top) {
    if (!noticeShows()) return top;
    const std::string text = tr(notice.c_str());
    return top + textLineHeight(font, noticeSize(font, text, W));
}
