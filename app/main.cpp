#include "app/app.h"

int main(int, char**) {
    GApp* app = new GApp;
    app->startUp();
    delete app;
    return 0;
}
