// [Controls] of any bytes, read the way start-up reads it. What is read never
// gives one input to two actions that may not share it, and the Controls
// screen's writer makes the file read back as any bindings it is asked to show
// (those read, the defaults, and those read with one action's keys taken away),
// or says it cannot, which only a file whose [Controls] the editor cannot reach
// as the reader sees it may cause.
#include "core/configfile.h"
#include "core/ini_edit.h"
#include "input/bindings.h"
#include "screens/controls_save.h"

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
    std::fprintf(stderr, "%s\n--- text ---\n", what);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fprintf(stderr, "\n---\n");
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

// The value the reader finds for a [Controls] key once the editor has set it.
static bool readsAsSet(const std::string& text, const std::string& key) {
    const std::string probe = "Probe-8fq2";
    ALLEGRO_CONFIG* cfg = parseConfigText(validConfigText(withIniValue(text, "Controls", key, probe)));
    const char* value = cfg ? al_get_config_value(cfg, "Controls", key.c_str()) : nullptr;
    const bool same = value && probe == value;
    if (cfg) al_destroy_config(cfg);
    return same;
}

// The editor can set any [Controls] line so that the reader sees it: a new one, and
// each the reader finds there now.
static bool editorReachesControls(const std::string& text) {
    if (!readsAsSet(text, "NewKey")) return false;
    ALLEGRO_CONFIG* cfg = parseConfigText(validConfigText(text));
    std::vector<std::string> keys;
    ALLEGRO_CONFIG_ENTRY* it = nullptr;
    for (const char* k = cfg ? al_get_first_config_entry(cfg, "Controls", &it) : nullptr; k;
         k = al_get_next_config_entry(&it))
        keys.push_back(k);
    if (cfg) al_destroy_config(cfg);
    for (const std::string& k : keys)
        if (!readsAsSet(text, k)) return false;
    return true;
}

static void checkWrittenReadsBack(const std::string& text, const Bindings& shown) {
    std::vector<ControlsLine> lines;
    if (!controlsLinesFor(text, shown, &lines)) {
        // Only a file where the editor cannot reach what the reader reads may refuse.
        if (editorReachesControls(text)) fail("no lines found, yet the editor reaches [Controls]", text);
        return;
    }
    std::string written = text;
    for (const ControlsLine& line : lines)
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
