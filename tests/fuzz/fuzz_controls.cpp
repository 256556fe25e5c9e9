// [Controls] of any bytes, read the way start-up reads it. What is read never
// gives one input to two actions that may not share it, and the Controls
// screen's writer makes the file read back as any bindings it is asked to show:
// those read, the defaults, and those read with one action's keys taken away.
#include "core/configfile.h"
#include "core/ini_edit.h"
#include "game/controls_save.h"
#include "input/bindings.h"

#include <allegro5/allegro.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

static Bindings readText(const std::string& text) {
    std::vector<std::string> warnings;
    ALLEGRO_CONFIG* cfg = parseConfigText(validConfigText(text));
    const Bindings read = readBindings(cfg, &warnings);
    if (cfg) al_destroy_config(cfg);
    return read;
}

static void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s\n--- text ---\n%s\n---\n", what, text.c_str());
    std::abort();
}

static void checkNoSharing(const Bindings& b, const std::string& text) {
    for (const Binding& x : b.list)
        for (const Binding& y : b.list) {
            if (x.action >= y.action || x.pad != y.pad || x.slot != y.slot || x.modifier != y.modifier)
                continue;
            if (!actionsMayShare(x.action, y.action)) fail("one input for two actions", text);
        }
}

static void checkWrittenReadsBack(const std::string& text, const Bindings& shown) {
    std::string written = text;
    for (const ControlsLine& line : controlsLinesFor(text, shown))
        written = withIniValue(written, "Controls", line.key, line.value);
    const Bindings read = readText(written);
    for (int action = 0; action < ACTION_COUNT; ++action)
        if (!sameKeys(read, shown, action)) fail("written, it reads back otherwise", written);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes((const char*)data, size);
    // As a whole file, and as the lines of a [Controls] section.
    for (const std::string& text : {bytes, "[Controls]\n" + bytes}) {
        const Bindings read = readText(text);
        checkNoSharing(read, text);
        checkWrittenReadsBack(text, read);
        checkWrittenReadsBack(text, defaultBindings());
        Bindings fewer = read;
        const int action = size ? data[0] % ACTION_COUNT : 0;
        fewer.list.erase(std::remove_if(fewer.list.begin(), fewer.list.end(),
                                        [&](const Binding& b) { return b.action == action && !b.pad; }),
                         fewer.list.end());
        checkWrittenReadsBack(text, fewer);
    }
    return 0;
}
