#include "app/app.h"

#include "app/config.h"
#include "app/input.h"
#include "app/log.h"
#include "game/game.h"
#include "game/world.h"
#include "render/sprite.h"
#include "resources/audio.h"
#include "resources/resource.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_native_dialog.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <cstdlib>
#include <ctime>
#include <iostream>

ALLEGRO_DISPLAY* display = nullptr;
ALLEGRO_TIMER* frameTimer = nullptr;
ALLEGRO_EVENT_QUEUE* eventQueue = nullptr;
bool displayReady = false;
float aspectRatio = 4.0f / 3.0f;
float motionBlur = 3.0f;
std::deque<GResource*> deferredLoads;

void GApp::startUp() {
    srand((unsigned)time(nullptr));
    openLog();
    logLine("Log started");
    al_install_system(ALLEGRO_VERSION_INT, atexit);

    logLine("Reading from config");
    ALLEGRO_CONFIG* cfg = al_load_config_file("Settings.ini");

    int width = configGetInt(cfg, "Display", "Width", 1024);
    int height = configGetInt(cfg, "Display", "Height", 768);
    motionBlur = configGetFloat(cfg, "Display", "MotionBlur", 3.0f);
    aspectRatio = configGetFloat(cfg, "Display", "AspectRatio", -1.0f);
    const int windowed = configGetInt(cfg, "Display", "Windowed", 1);
    if (aspectRatio != -1.0f && aspectRatio <= 0.0f) {
        // A ratio of 0 or below would divide by zero in every screen conversion.
        reportWarning("Display/AspectRatio " + configGetString(cfg, "Display", "AspectRatio", "") +
                      " is not usable, the display's own ratio is used.");
        aspectRatio = -1.0f;
    }

    al_install_mouse();
    al_install_keyboard();
    initAudio(configGetInt(cfg, "Audio", "SamplesReserved", 16));
    al_init_image_addon();
    al_init_font_addon();
    al_init_ttf_addon();
    al_init_primitives_addon();
    al_init_native_dialog_addon();
    logLine("Allegro installed succesfully");

    initInputWatch();

    const std::string driver = configGetString(cfg, "Display", "Driver", "D3D");
    int driverFlag = 0;
    if (driver == "D3D") driverFlag = ALLEGRO_DIRECT3D_INTERNAL;
    if (driver == "OGL") driverFlag = ALLEGRO_OPENGL;

    createMusicOutput();

    al_set_new_display_flags(driverFlag | (windowed != 0 ? ALLEGRO_WINDOWED : ALLEGRO_FULLSCREEN));
    const int vsync = configGetInt(cfg, "Display", "VSync", 1);
    al_set_new_display_option(ALLEGRO_VSYNC, vsync != 0 ? 1 : 2, ALLEGRO_REQUIRE);
    display = al_create_display(width, height);
    if (!display) {
        // The fallback must not keep a vsync requirement that the driver just refused.
        al_set_new_display_flags(ALLEGRO_WINDOWED);
        al_set_new_display_option(ALLEGRO_VSYNC, 0, ALLEGRO_DONTCARE);
        width = 640;
        height = 480;
        display = al_create_display(width, height);
        if (!display)
            reportError("No display could be created, not even a 640x480 window. "
                        "Check the graphics driver and Display settings in Settings.ini.");
        reportWarning("Requested Display couldn't be created, defaulting to 640x480 in Windowed Mode.");
    }

    al_hide_mouse_cursor(display);
    al_set_window_title(display, configGetString(cfg, "Game", "WindowTitle", "Application").c_str());

    if (aspectRatio == -1.0f) aspectRatio = (float)width / (float)height;

    int fps = configGetInt(cfg, "Game", "FPS", 60);
    al_destroy_config(cfg);
    if (fps <= 0) {
        reportWarning("Game/FPS must be above 0, running at 60 frames per second.");
        fps = 60;
    }
    frameTimer = al_create_timer(1.0 / fps);
    if (!frameTimer) reportError("The frame timer could not be created.");
    eventQueue = al_create_event_queue();
    if (!eventQueue) reportError("The event queue could not be created.");
    al_register_event_source(eventQueue, al_get_timer_event_source(frameTimer));
    al_register_event_source(eventQueue, al_get_keyboard_event_source());
    al_register_event_source(eventQueue, al_get_display_event_source(display));
    logLine("Timer started");

    markDisplayReady();

    for (GResource* res : deferredLoads) {
        std::cout << "!";
        res->load();
    }
    deferredLoads.clear();

    registerStates();
    run();
}

void markDisplayReady() {
    // Linear filtering keeps stretched and rotated pictures smooth.
    al_set_new_bitmap_flags(ALLEGRO_NO_PRESERVE_TEXTURE | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    displayReady = true;
}

void GApp::registerStates() {
    GState* game = new GState;
    game->name = "Game";
    game->enter = gameEnter;
    game->update = gameUpdate;
    game->draw = gameDraw;
    states.push_back(game);
    requestState("Game");
    currentState = nextState;
}

void GApp::requestState(const std::string& name) {
    nextState = nullptr;
    for (GState* s : states) {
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
        }
        ALLEGRO_EVENT event;
        al_wait_for_event(eventQueue, &event);
        if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) {
            // The window's close button quits like Escape.
            nextState = nullptr;
        } else if (event.type == ALLEGRO_EVENT_TIMER && currentState) {
            al_clear_to_color(al_map_rgb_f(0, 0, 0));
            if (currentState->draw) currentState->draw();
            al_flip_display();
            advanceTimeStep();
            readInput();
            if (currentState->update) currentState->update();
            if (inputPressed[ALLEGRO_KEY_ESCAPE]) nextState = nullptr;
            frameCounter += 1;
        }
        previousState = currentState;
        currentState = nextState;
    }
    shutDown();
}

void GApp::shutDown() {
    freeWorld();
    for (GState* s : states) delete s;
    stopAllSamples();
    stopMusic();
    freeResources();
    destroyAllSprites();
}
