/* A scripted pad for the black-box tests, preloaded into the game alone
 * (LD_PRELOAD) on machines that have no /dev/input.
 *
 * The control folder VORNHELD_FAKE_PAD_DIR holds
 *   input/eventN   a FIFO per plugged pad: the game's /dev/input/eventN; the test
 *                  writes struct input_event records into it
 *   pads/eventN    that pad's description, written before its FIFO is made:
 *                    name <text>
 *                    id <bustype> <vendor> <product> <version>
 *                    key <code>
 *                    abs <code> <minimum> <maximum> <value> <fuzz> <flat>
 * Every path under /dev/input is looked for in input/ instead, its inotify watch
 * included, so plugging is mkfifo and pulling out is unlink. An event node's
 * evdev ioctls are answered from its description; its reads are the FIFO's own.
 *
 * VORNHELD_FAKE_PAD_TRACE=1 writes each call taken here to stderr, so what the
 * library really asks for can be seen. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/input.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#define REAL_INPUT "/dev/input"
/* What goes over these limits is left out: a pad opened while all 16 slots are taken isn't
   answered for here, and further keys, axes or characters of a name are dropped. */
#define MAX_NODES 16
#define MAX_KEYS 64
#define MAX_AXES 32
#define NAME_SIZE 128

struct PadAxis {
    int code;
    struct input_absinfo info;
};

/* One open event node. used is needed besides fd because the table starts out zeroed and 0 is a
   valid descriptor. */
struct PadNode {
    int used;
    int fd;
    char name[NAME_SIZE];
    struct input_id id;
    int keys[MAX_KEYS];
    int keyCount;
    struct PadAxis axes[MAX_AXES];
    int axisCount;
};

static struct PadNode nodes[MAX_NODES];
/* Guards nodes, as the calls below may come from different threads. trace is called with it held,
   so trace must not take it. */
static pthread_mutex_t nodesLock = PTHREAD_MUTEX_INITIALIZER;

static int tracing(void) {
    const char* t = getenv("VORNHELD_FAKE_PAD_TRACE");
    return t && *t && strcmp(t, "0") != 0;
}

static void trace(const char* format, ...) {
    if (!tracing()) return;
    va_list args;
    va_start(args, format);
    fputs("fake_evdev: ", stderr);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
}

/* Finds the definition that comes after this library's own, which is libc's unless another library
   is loaded in between. Calling open by its name here would only come back to the open below. */
static void* next(const char* symbol) { return dlsym(RTLD_NEXT, symbol); }

/* The folder a path under /dev/input stands for; NULL when it is no such path or no
 * control folder is set. */
static const char* redirected(const char* path, char* out, size_t size) {
    const char* dir = getenv("VORNHELD_FAKE_PAD_DIR");
    if (!dir || !*dir || !path) return NULL;
    const size_t n = strlen(REAL_INPUT);
    /* With the folder /tmp/p, /dev/input/event0 becomes /tmp/p/input/event0 and /dev/input becomes
       /tmp/p/input, but /dev/inputs is left alone, as the prefix has to end at a slash or at the
       end of the path. */
    if (strncmp(path, REAL_INPUT, n) != 0 || (path[n] != '\0' && path[n] != '/')) return NULL;
    /* snprintf returns the length it needed, so a path cut short counts as not redirected rather
       than naming another file. */
    if (snprintf(out, size, "%s/input%s", dir, path + n) >= (int)size) return NULL;
    return out;
}

/* Appends to the node's lists, so the node has to be zeroed first, as adopt does. Lines of other
   forms are ignored. */
static void loadDescription(struct PadNode* node, const char* nodeName) {
    char path[PATH_MAX];
    snprintf(path, sizeof path, "%s/pads/%s", getenv("VORNHELD_FAKE_PAD_DIR"), nodeName);
    FILE* f = fopen(path, "r");
    strcpy(node->name, "Fake pad");
    if (!f) return;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        line[strcspn(line, "\n")] = '\0';
        unsigned bus, vendor, product, version;
        int code;
        struct input_absinfo a;
        memset(&a, 0, sizeof a);
        if (strncmp(line, "name ", 5) == 0) {
            size_t n = strlen(line + 5);
            if (n >= sizeof node->name) n = sizeof node->name - 1;
            memcpy(node->name, line + 5, n);
            node->name[n] = '\0';
        } else if (sscanf(line, "id %u %u %u %u", &bus, &vendor, &product, &version) == 4) {
            node->id.bustype = (unsigned short)bus;
            node->id.vendor = (unsigned short)vendor;
            node->id.product = (unsigned short)product;
            node->id.version = (unsigned short)version;
        } else if (sscanf(line, "key %d", &code) == 1 && node->keyCount < MAX_KEYS) {
            node->keys[node->keyCount++] = code;
        } else if (sscanf(line, "abs %d %d %d %d %d %d", &code, &a.minimum, &a.maximum, &a.value,
                          &a.fuzz, &a.flat) == 6 &&
                   node->axisCount < MAX_AXES) {
            node->axes[node->axisCount].code = code;
            node->axes[node->axisCount].info = a;
            node->axisCount++;
        }
    }
    fclose(f);
}

static void adopt(int fd, const char* path) {
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    if (strncmp(base, "event", 5) != 0) return;
    pthread_mutex_lock(&nodesLock);
    for (int i = 0; i < MAX_NODES; ++i) {
        /* The first slot that is free or already holds this descriptor will do; what an earlier
           pad left in it is wiped before the description is loaded. */
        if (nodes[i].used && nodes[i].fd != fd) continue;
        memset(&nodes[i], 0, sizeof nodes[i]);
        nodes[i].used = 1;
        nodes[i].fd = fd;
        loadDescription(&nodes[i], base);
        trace("%s is \"%s\" on fd %d: %d buttons, %d axes", path, nodes[i].name, fd,
              nodes[i].keyCount, nodes[i].axisCount);
        break;
    }
    pthread_mutex_unlock(&nodesLock);
}

/* Opens a redirected path. An event node is opened for reading and writing whatever
 * was asked: a FIFO with a writer never reads as ended, so an idle pad reads as no
 * data rather than waking the library's watch over and over. */
static int openRedirected(const char* path, const char* real, int flags, mode_t mode) {
    int (*realOpen)(const char*, int, ...) = next("open");
    struct stat st;
    int fd;
    /* This is the stat defined below, but the real path no longer starts with /dev/input, so it
       goes straight through to libc. A FIFO marks an event node; the folder itself and other files
       are opened as asked. */
    if (stat(real, &st) == 0 && S_ISFIFO(st.st_mode)) {
        fd = realOpen(real, (flags & ~O_ACCMODE) | O_RDWR | O_NONBLOCK, mode);
        if (fd >= 0) adopt(fd, real);
    } else {
        fd = realOpen(real, flags, mode);
    }
    trace("open(%s, 0x%x) -> %s: %d", path, flags, real, fd);
    return fd;
}

/* The mode argument is there only when a file may be created, and reading it otherwise is
   undefined. O_TMPFILE includes the O_DIRECTORY bit, so it is compared as a whole: a plain
   O_DIRECTORY open would pass a simple test of the bits. */
static mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    char buf[PATH_MAX];
    const char* real = redirected(path, buf, sizeof buf);
    if (real) return openRedirected(path, real, flags, mode);
    int (*realOpen)(const char*, int, ...) = next("open");
    return realOpen(path, flags, mode);
}

/* Code built for large files calls open64, a symbol of its own that the open above doesn't catch. */
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    char buf[PATH_MAX];
    const char* real = redirected(path, buf, sizeof buf);
    if (real) return openRedirected(path, real, flags, mode);
    int (*realOpen)(const char*, int, ...) = next("open64");
    return realOpen(path, flags, mode);
}

/* Only absolute paths are redirected, and for those dirfd has no meaning; a relative path goes on
   with its dirfd as given. */
int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    char buf[PATH_MAX];
    const char* real = redirected(path, buf, sizeof buf);
    if (real) return openRedirected(path, real, flags, mode);
    int (*realOpenat)(int, const char*, int, ...) = next("openat");
    return realOpenat(dirfd, path, flags, mode);
}

int close(int fd) {
    /* The slot is freed before the real close: afterwards the kernel may give the same number to
       another thread's open at once, and that pad's new entry would be wiped here. */
    pthread_mutex_lock(&nodesLock);
    for (int i = 0; i < MAX_NODES; ++i) {
        if (!nodes[i].used || nodes[i].fd != fd) continue;
        nodes[i].used = 0;
        trace("close(%d): \"%s\" let go", fd, nodes[i].name);
    }
    pthread_mutex_unlock(&nodesLock);
    int (*realClose)(int) = next("close");
    return realClose(fd);
}

/* The listing is that of the input folder, so the nodes appear under their own names, eventN, and
   a caller that puts /dev/input in front of one is redirected again when it opens it. */
DIR* opendir(const char* path) {
    DIR* (*realOpendir)(const char*) = next("opendir");
    char buf[PATH_MAX];
    const char* real = redirected(path, buf, sizeof buf);
    if (!real) return realOpendir(path);
    DIR* d = realOpendir(real);
    trace("opendir(%s) -> %s: %s", path, real, d ? "open" : strerror(errno));
    return d;
}

int stat(const char* path, struct stat* st) {
    int (*realStat)(const char*, struct stat*) = next("stat");
    char buf[PATH_MAX];
    const char* real = redirected(path, buf, sizeof buf);
    if (!real) return realStat(path, st);
    const int r = realStat(real, st);
    trace("stat(%s) -> %s: %d", path, real, r);
    return r;
}

int lstat(const char* path, struct stat* st) {
    int (*realLstat)(const char*, struct stat*) = next("lstat");
    char buf[PATH_MAX];
    const char* real = redirected(path, buf, sizeof buf);
    if (!real) return realLstat(path, st);
    const int r = realLstat(real, st);
    trace("lstat(%s) -> %s: %d", path, real, r);
    return r;
}

/* inotify reports names relative to the watched folder, so a FIFO made as event2 in input/ is
   reported under the name a device node event2 would have. */
int inotify_add_watch(int fd, const char* path, uint32_t mask) {
    int (*realWatch)(int, const char*, uint32_t) = next("inotify_add_watch");
    char buf[PATH_MAX];
    const char* real = redirected(path, buf, sizeof buf);
    if (!real) return realWatch(fd, path, mask);
    const int r = realWatch(fd, real, mask);
    trace("inotify_add_watch(%s, 0x%x) -> %s: %d", path, mask, real, r);
    return r;
}

/* evdev bitmaps are arrays of unsigned long. With 64-bit longs, key 304 is bit 48 of word 4, at
   byte 32. A bit whose word doesn't fit in the caller's buffer is dropped, and memcpy is used
   because that buffer need not be aligned. */
static void setBit(void* bits, size_t size, int bit) {
    const size_t longBits = sizeof(unsigned long) * 8;
    const size_t at = (bit / longBits) * sizeof(unsigned long);
    if (bit < 0 || at + sizeof(unsigned long) > size) return;
    unsigned long word;
    memcpy(&word, (char*)bits + at, sizeof word);
    word |= 1UL << (bit % longBits);
    memcpy((char*)bits + at, &word, sizeof word);
}

/* The evdev ioctls of one node; -1 with errno as the kernel would. */
static int answer(const struct PadNode* node, unsigned long request, void* arg) {
    /* The number and the buffer size are coded into the request itself, so requests with a size
       chosen by the caller, such as EVIOCGNAME, are compared by number and not as a whole. */
    const unsigned nr = _IOC_NR(request);
    const size_t size = _IOC_SIZE(request);
    if (request == EVIOCGVERSION) {
        *(int*)arg = EV_VERSION;
        return 0;
    }
    if (request == EVIOCGID) {
        memcpy(arg, &node->id, sizeof node->id);
        return 0;
    }
    if (nr == _IOC_NR(EVIOCGNAME(0)) && _IOC_DIR(request) == _IOC_READ) {
        if (size == 0) return 0;
        /* Like the kernel, returns the length with the closing zero, cut to the buffer: "Fake pad"
           in 4 bytes gives "Fak" and 4. */
        const size_t n = strlen(node->name) + 1 < size ? strlen(node->name) + 1 : size;
        memcpy(arg, node->name, n);
        ((char*)arg)[n - 1] = '\0';
        return (int)n;
    }
    if (nr == _IOC_NR(EVIOCGPHYS(0)) || nr == _IOC_NR(EVIOCGUNIQ(0))) {
        errno = ENOENT;
        return -1;
    }
    /* Nothing is held when asked: the test's presses come as events. */
    if (nr == _IOC_NR(EVIOCGKEY(0)) || nr == _IOC_NR(EVIOCGLED(0)) || nr == _IOC_NR(EVIOCGSND(0)) ||
        nr == _IOC_NR(EVIOCGSW(0))) {
        memset(arg, 0, size);
        return (int)size;
    }
    /* EVIOCGBIT has one number per event type. Type 0 asks which types there are; EV_KEY and
       EV_ABS ask for their codes. Other types get an empty bitmap. */
    if (nr >= _IOC_NR(EVIOCGBIT(0, 0)) && nr < _IOC_NR(EVIOCGBIT(EV_MAX + 1, 0))) {
        const int type = (int)(nr - _IOC_NR(EVIOCGBIT(0, 0)));
        memset(arg, 0, size);
        if (type == 0) {
            setBit(arg, size, EV_SYN);
            if (node->keyCount) setBit(arg, size, EV_KEY);
            if (node->axisCount) setBit(arg, size, EV_ABS);
        } else if (type == EV_KEY) {
            for (int i = 0; i < node->keyCount; ++i) setBit(arg, size, node->keys[i]);
        } else if (type == EV_ABS) {
            for (int i = 0; i < node->axisCount; ++i) setBit(arg, size, node->axes[i].code);
        }
        return (int)size;
    }
    if (nr >= _IOC_NR(EVIOCGABS(0)) && nr < _IOC_NR(EVIOCGABS(ABS_MAX + 1)) &&
        _IOC_DIR(request) == _IOC_READ) {
        /* Also hands out the value from the description, so the driver can learn where an axis
           rests before any event comes. */
        const int code = (int)(nr - _IOC_NR(EVIOCGABS(0)));
        for (int i = 0; i < node->axisCount; ++i) {
            if (node->axes[i].code != code) continue;
            memcpy(arg, &node->axes[i].info, sizeof(struct input_absinfo));
            return 0;
        }
        errno = EINVAL;
        return -1;
    }
    if (request == EVIOCGRAB) return 0;
    errno = EINVAL;
    return -1;
}

int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);
    pthread_mutex_lock(&nodesLock);
    const struct PadNode* node = NULL;
    for (int i = 0; i < MAX_NODES; ++i)
        if (nodes[i].used && nodes[i].fd == fd) node = &nodes[i];
    /* Only evdev requests, type 'E', are answered here; others on a pad, such as FIONREAD, go to
       the FIFO. */
    if (node && _IOC_TYPE(request) == 'E') {
        const int r = answer(node, request, arg);
        /* Unlocking and tracing come before the return and may change errno, which the caller
           reads after a -1. */
        const int err = errno;
        pthread_mutex_unlock(&nodesLock);
        trace("ioctl(%d, nr 0x%x, size %u) -> %d", fd, _IOC_NR(request), _IOC_SIZE(request), r);
        errno = err;
        return r;
    }
    pthread_mutex_unlock(&nodesLock);
    int (*realIoctl)(int, unsigned long, ...) = next("ioctl");
    return realIoctl(fd, request, arg);
}
