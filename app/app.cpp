#include "app/app.h"

#include "app/display_mode.h"
#include "app/display_tries.h"
#include "app/options.h"
#include "app/stop_signals.h"
#include "app/tick.h"
#include "app/ticks.h"
#include "app/windowwatch.h"
#include "app/x_lost.h"
#include "core/configfile.h"
#include "core/leftover_temps.h"
#include "core/log.h"
#include "core/safe_file.h"
#include "core/settings.h"
#include "core/translate.h"
#include "core/timestep.h"
#include "game/game_enter.h"
#include "input/bindings.h"
#include "input/firing.h"
#include "input/gamepad.h"
#include "input/input.h"
#include "input/devices.h"
#include "input/key_events.h"
#include "records/best_score.h"
#include "records/replay_record.h"
#include "records/replay_watch.h"
#include "records/round_score.h"
#include "render/field_view.h"
#include "render/interface_scale.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"
#include "resources/volume.h"
#include "rules/round.h"
#include "screens/keyless_notice.h"
#include "screens/menu.h"
#include "screens/name_entry.h"
#include "screens/nuke_flash.h"
#include "screens/options_menu.h"
#include "screens/scenery.h"
#include "screens/screens.h"
#include "world/world.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_native_dialog.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <set>
#include <string>

#include <sys/stat.h>

ALLEGRO_TIMER* frameTimer = nullptr;
ALLEGRO_EVENT_QUEUE* eventQueue = nullptr;

// The display the settings ask for; the fallback replaces it when it cannot be had.
struct DisplayRequest {
    int width;
    int height;
    // Non-zero asks for a window, 0 for full screen.
    int windowed;
};

static DisplayRequest readDisplaySettings(const ALLEGRO_CONFIG* cfg, const LaunchOptions& options) {
    DisplayRequest request;
    request.width = settingInt(cfg, SETTING_WIDTH);
    request.height = settingInt(cfg, SETTING_HEIGHT);
    motionBlur = settingNumber(cfg, SETTING_MOTION_BLUR);
    reduceFlashing = settingInt(cfg, SETTING_REDUCE_FLASHING) != 0;
    renderScaleSetting = settingNumber(cfg, SETTING_RENDER_SCALE);
    interfaceScaleSetting = settingNumber(cfg, SETTING_INTERFACE_SCALE);
    aspectRatio = settingNumber(cfg, SETTING_ASPECT_RATIO);
    padTuning.deadZone = settingNumber(cfg, SETTING_PAD_DEAD_ZONE);
    padTuning.aimFar = settingNumber(cfg, SETTING_PAD_AIM_REACH);
    request.windowed = settingInt(cfg, SETTING_WINDOWED);
    if (options.windowedOverride != -1) {
        request.windowed = options.windowedOverride;
        logLine(std::string("Display/Windowed overridden by ") +
                (request.windowed != 0 ? "--windowed" : "--fullscreen"));
    }
    return request;
}

// The installed game's: under the prefix its binary is in, wherever it was installed.
static std::string installedCatalogFolder() {
    char* binary = realpath("/proc/self/exe", nullptr);
    if (!binary) return VORNHELD_LOCALE_FROM_BINARY;
    std::string folder = binary;
    free(binary);
    return folder.substr(0, folder.rfind('/') + 1) + VORNHELD_LOCALE_FROM_BINARY;
}

// The catalogs beside Data when the game runs from its build folder (or from a folder
// whose Data links there), else the installed game's.
static std::string catalogFolder() {
    auto isFolder = [](const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    if (isFolder("locale")) return "locale";
    if (char* data = realpath("Data", nullptr)) {
        std::string beside = data;
        free(data);
        beside = beside.substr(0, beside.rfind('/') + 1) + "locale";
        if (isFolder(beside)) return beside;
    }
    return installedCatalogFolder();
}

static void chooseLanguage(const ALLEGRO_CONFIG* cfg) {
    const std::string catalogs = catalogFolder();
    logLine("Translations from " + catalogs);
    initTranslations(catalogs);
    const std::string wanted = settingText(cfg, SETTING_LANGUAGE);
    if (wanted != "auto" && !knownLanguage(wanted))
        reportWarning("Display/Language \"" + wanted + "\" is none of auto, " + languageCodeList() +
                      "; the game speaks English.");
    logLine("Language: " + useLanguage(wanted));
}

static void installLibrary(const ALLEGRO_CONFIG* cfg, const LaunchOptions& options) {
    al_install_mouse();
    al_install_keyboard();
    openKeyboardEvents();
    initGamepad();
    const int samplesReserved = settingInt(cfg, SETTING_SAMPLES_RESERVED);
    // Silent as without a sound device: the audio add-on is never installed.
    if (options.nosound)
        reportWarning("Sound is off (--nosound), the game runs without sound.");
    else
        initAudio(samplesReserved);
    setVolumes(readVolumeSettings(cfg));
    al_init_image_addon();
    al_init_font_addon();
    al_init_ttf_addon();
    al_init_primitives_addon();
    al_init_native_dialog_addon();
    // GTK, behind the message boxes, takes the whole locale from the environment;
    // numbers stay C (a comma for the point under de_DE) and the messages keep theirs.
    keepNumbersInC();
    logLine("Allegro installed succesfully");
}

// The result is or-ed into the display flags; 0 adds nothing and leaves the choice of driver to
// Allegro. The names must match exactly, capitals included.
static int readDriverFlag(const ALLEGRO_CONFIG* cfg) {
    const std::string driver = settingText(cfg, SETTING_DRIVER);
    if (driver == "D3D") return ALLEGRO_DIRECT3D_INTERNAL;
    if (driver == "OGL") return ALLEGRO_OPENGL;
    return 0;
}

// The largest monitor; a window bigger than every screen is refused before the
// driver is asked, since some drivers crash on a huge surface instead of failing.
static bool fitsOnScreen(int width, int height) {
    const int adapters = al_get_num_video_adapters();
    if (adapters <= 0) return true;  // nothing to compare with: leave it to the driver
    int maxWidth = 0;
    int maxHeight = 0;
    for (int i = 0; i < adapters; ++i) {
        ALLEGRO_MONITOR_INFO info;
        if (!al_get_monitor_info(i, &info)) continue;
        // Width and height are maximised separately: monitors of 1920 x 1080 and 1200 x 1920 give
        // a limit of 1920 x 1920.
        if (info.x2 - info.x1 > maxWidth) maxWidth = info.x2 - info.x1;
        if (info.y2 - info.y1 > maxHeight) maxHeight = info.y2 - info.y1;
    }
    // No monitor gave its size, which is treated like having no adapter to ask.
    if (maxWidth <= 0 || maxHeight <= 0) return true;
    if (width <= maxWidth && height <= maxHeight) return true;
    reportWarning("Display " + std::to_string(width) + " x " + std::to_string(height) +
                  " is larger than the screen (" + std::to_string(maxWidth) + " x " +
                  std::to_string(maxHeight) + ").");
    // The caller then leaves display null, which leads it into the 640 x 480 fallback.
    return false;
}

// The requested display, without V-sync when only that is refused, or a 640 x 480
// window when the size cannot be had. Said in the log alone: a box would stop the
// start before the game has a window.
static void createDisplay(const ALLEGRO_CONFIG* cfg, DisplayRequest request, int driverFlag) {
    const bool vsyncOn = settingInt(cfg, SETTING_VSYNC) != 0;
    const bool fits = fitsOnScreen(request.width, request.height);
    for (const DisplayTry& t : displayTries(request.width, request.height, request.windowed != 0, vsyncOn, fits)) {
        // A window may be resized, by the player or by switching to full screen. Full
        // screen is the desktop-sized window F11 gives, never a mode switch, so F11 and
        // Alt+Enter work whichever way the game started.
        al_set_new_display_flags((t.anyDriver ? 0 : driverFlag) | ALLEGRO_RESIZABLE |
                                 (t.windowed ? ALLEGRO_WINDOWED : ALLEGRO_FULLSCREEN_WINDOW));
        al_set_new_display_option(ALLEGRO_VSYNC, t.vsync,
                                  t.vsyncRequired ? ALLEGRO_REQUIRE : t.vsync != 0 ? ALLEGRO_SUGGEST : ALLEGRO_DONTCARE);
        display = al_create_display(t.width, t.height);
        if (!display) continue;
        if (*t.warning) logLine(std::string("Warning: ") + t.warning);
        break;
    }
    if (!display)
        reportError("No display could be created, not even a 640x480 window. "
                    "Check the graphics driver and Display settings in Settings.ini.");
    const int vsyncMade = al_get_display_option(display, ALLEGRO_VSYNC);
    logLine("Display " + std::to_string(al_get_display_width(display)) + " x " +
            std::to_string(al_get_display_height(display)) + ", V-sync " +
            (vsyncMade == 1 ? "on" : vsyncMade == 2 ? "off" : "as the driver does"));
    setReportDisplay(display);

    watchWindow(display);
    al_hide_mouse_cursor(display);
    al_set_window_title(display, settingText(cfg, SETTING_WINDOW_TITLE).c_str());

    // A full screen has the desktop's size, not the one asked for.
    const bool aspectFollows = aspectRatio == -1.0f;
    if (aspectFollows)
        aspectRatio = aspectOfSize(al_get_display_width(display), al_get_display_height(display));
    initDisplayMode(aspectFollows);
}

static void createFrameTimer(const ALLEGRO_CONFIG* cfg) {
    const int fps = settingInt(cfg, SETTING_FPS);
    frameBudget = 1.0 / fps;
    frameTimer = al_create_timer(1.0 / fps);
    if (!frameTimer) reportError("The frame timer could not be created.");
    eventQueue = al_create_event_queue();
    if (!eventQueue) reportError("The event queue could not be created.");
    al_register_event_source(eventQueue, al_get_timer_event_source(frameTimer));
    al_register_event_source(eventQueue, al_get_display_event_source(display));
    logLine("Timer started");
}

// What a crash between writing and renaming left of the files the game writes:
// beside them, where a link leads, and in the replay folder.
static void removeLeftovers() {
    std::set<std::string> folders = {".", replayFolder};
    for (const char* file : {SETTINGS_FILE, BEST_SCORE_FILE}) {
        const std::string target = followLinks(file);
        const size_t slash = target.find_last_of('/');
        if (slash != std::string::npos) folders.insert(slash == 0 ? "/" : target.substr(0, slash));
    }
    for (const std::string& folder : folders) removeLeftoverTemps(folder);
}

// However the game ends, while it still can.
static void keepRound() {
    keepTypedName();  // Escape during the name entry: the round keeps the name shown
    finishQuitRecording();  // a round quit or closed mid-way is kept too, unless it was hardly played
}

// Loads the resources that were queued up before there was a display. The list is emptied
// afterwards so that none is loaded a second time; the resources themselves are not deleted here.
static void runDeferredLoads() {
    for (GResource* res : deferredLoads) {
        std::cout << "!";
        res->load();
    }
    deferredLoads.clear();
}

void GApp::startUp(const LaunchOptions& options) {
    openLog();
    logLine("Log started");
    watchStopSignals();
    al_install_system(ALLEGRO_VERSION_INT, atexit);

    logLine("Reading from config");
    ALLEGRO_CONFIG* cfg = loadConfigFile(SETTINGS_FILE);
    const DisplayRequest request = readDisplaySettings(cfg, options);
    chooseLanguage(cfg);
    installLibrary(cfg, options);
    loadBestScoreAtStart();
    replayFolder = "Replays";
    removeLeftovers();
    initInputWatch();
    activeBindings = readBindings(cfg);
    firingMode = firingModeNamed(settingText(cfg, SETTING_FIRING));
    watchBindings(activeBindings);
    noteKeylessControls(activeBindings);
    vsyncAtStart = settingInt(cfg, SETTING_VSYNC) != 0;
    nextRoundSetup = readRoundSetup(cfg);
    const int driverFlag = readDriverFlag(cfg);
    createMusicOutput();
    createDisplay(cfg, request, driverFlag);
    createFrameTimer(cfg);
    watchXServer(keepRound);
    if (cfg) al_destroy_config(cfg);  // nothing reads the settings after start-up

    markDisplayReady();
    runDeferredLoads();
    registerStates();
    run();
}

void GApp::registerStates() {
    states.push_back(new AppState(gameState()));
    onViewRebuilt = placeViewSprites;
    requestState("Game");
    currentState = nextState;
}

void GApp::requestState(const std::string& name) {
    nextState = nullptr;
    for (AppState* s : states) {
        if (s->name == name) {
            nextState = s;
            break;
        }
    }
}

void GApp::run() {
    al_start_timer(frameTimer);
    resetTimeStep();
    while (currentState) {
        if (currentState != previousState) {
            if (previousState && previousState->leave) previousState->leave();
            if (currentState->enter) currentState->enter();
            if (replayToWatch) watchRound(*replayToWatch);
        }
        ALLEGRO_EVENT event;
        al_wait_for_event(eventQueue, &event);
        if (xServerLost()) endWithoutXServer();
        if (stopSignal() != 0) {
            logLine("Signal " + std::to_string(stopSignal()) + ": the game ends");
            nextState = nullptr;
        } else if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) {
            // The window's close button quits like Escape.
            nextState = nullptr;
        } else if (event.type == ALLEGRO_EVENT_DISPLAY_RESIZE) {
            handleDisplayResize(display);
        } else if (event.type == ALLEGRO_EVENT_TIMER && currentState) {
            // Ticks that queued up while the game fell behind: the queue
            // stays short whatever the timer rate.
            dropStaleTicks(eventQueue);
            // The menus take their part of the command before the game sees it.
            const TickCommand cmd = runTick(*currentState, [] { return takeInterfaceInput(readCommand()); });
            if (cmd.quit) nextState = nullptr;
            if (replayToWatch && replayWatchEnded()) nextState = nullptr;
            if (cmd.mute) toggleMute();
            updateDisplayMode(cmd.fullScreen);
            if (windowDestroyed()) {
                // Destroyed by another program: end as if the window were closed.
                logLine("The window was destroyed, the game ends.");
                nextState = nullptr;
            }
        }
        previousState = currentState;
        currentState = nextState;
    }
    shutDown();
}

void GApp::shutDown() {
    keepRound();
    clearRoundScreens();
    resetWorld();
    for (AppState* s : states) delete s;
    stopAllSamples();
    stopMusic();
    releaseFieldView();
    freeResources();
    destroyAllSprites();
}
