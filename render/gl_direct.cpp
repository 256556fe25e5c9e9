#include "render/gl_direct.h"

#include "render/screen.h"

#include <allegro5/allegro_opengl.h>

bool blitsAllowed = true;
long blitCount = 0;

static bool blitRefused = false;

// OpenGL 3.0's names; the headers Allegro includes may lack them.
const GLenum READ_FRAMEBUFFER = 0x8CA8, DRAW_FRAMEBUFFER = 0x8CA9;

// The driver's calls are reached through Allegro, which has it loaded.
template <typename F>
static F openGlCall(const char* name) {
    if (!display || !(al_get_display_flags(display) & ALLEGRO_OPENGL)) return nullptr;
    return (F)al_get_opengl_proc_address(name);
}

// A bitmap whose texture is exactly its size, so that texture rows are its rows.
static bool wholeTexture(ALLEGRO_BITMAP* b) {
    int tw = 0, th = 0;
    return !al_get_parent_bitmap(b) && al_get_opengl_texture_size(b, &tw, &th) &&
           tw == al_get_bitmap_width(b) && th == al_get_bitmap_height(b);
}

bool blitOnto(ALLEGRO_BITMAP* source, int left, int top, int w, int h) {
    using Bind = void (*)(GLenum, GLuint);
    using Blit = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                          GLenum);
    using IsEnabled = GLboolean (*)(GLenum);
    using Error = GLenum (*)();
    static Bind bind = openGlCall<Bind>("glBindFramebuffer");
    static Blit blit = openGlCall<Blit>("glBlitFramebuffer");
    static IsEnabled isEnabled = openGlCall<IsEnabled>("glIsEnabled");
    static Error error = openGlCall<Error>("glGetError");
    if (!blitsAllowed || blitRefused || !bind || !blit || !isEnabled || !error || !display)
        return false;
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    if (!target || al_is_bitmap_drawing_held() || !wholeTexture(source)) return false;
    const bool window = target == al_get_backbuffer(display);
    if (!window && !wholeTexture(target)) return false;
    const GLuint from = al_get_opengl_fbo(source);
    const GLuint to = window ? 0 : al_get_opengl_fbo(target);
    if (!from || (!window && !to)) return false;
    // A transform or a clipping rectangle (a scissor) is left to the drawing.
    const ALLEGRO_TRANSFORM* t = al_get_current_transform();
    if (t && (t->m[0][0] != 1 || t->m[1][1] != 1 || t->m[0][1] != 0 || t->m[1][0] != 0 ||
              t->m[3][0] != 0 || t->m[3][1] != 0))
        return false;
    if (isEnabled(GL_SCISSOR_TEST)) return false;
    for (int i = 0; i < 8 && error() != GL_NO_ERROR; ++i) {
    }
    // Rows run upwards in OpenGL, in the window and in a picture's texture alike.
    const int targetH = window ? displayHeightPx() : al_get_bitmap_height(target);
    bind(READ_FRAMEBUFFER, from);
    bind(DRAW_FRAMEBUFFER, to);
    blit(0, 0, al_get_bitmap_width(source), al_get_bitmap_height(source), left, targetH - top - h,
         left + w, targetH - top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Both bindings back to the target, as Allegro left them.
    bind(READ_FRAMEBUFFER, to);
    bind(DRAW_FRAMEBUFFER, to);
    // A driver that refuses is not asked again: the drawing does the copies.
    blitRefused = error() != GL_NO_ERROR;
    if (!blitRefused) ++blitCount;
    return !blitRefused;
}

void finishDrawing() {
    using Finish = void (*)();
    static Finish finish = openGlCall<Finish>("glFinish");
    if (finish) finish();
}
