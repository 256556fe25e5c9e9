// What every resource shares: the family's base, the wait for the display, and
// the failure of a load said once.
//
// Who owns what: a GResource belongs to the cache that made it (resources/resource.h
// for pictures and sounds, resources/fonts.h for fonts) or, made by hand, to its
// maker. deferredLoads owns nothing: it points at resources of the caches made
// before the display existed. Start-up loads and clears it once the display is
// there; freeResources clears it and a font size dropped leaves it, so it never
// points at a freed resource.
#pragma once

#include <deque>
#include <string>

// The one place virtuals are used: a deferred load does not know the kind.
class GResource {
public:
    std::string path;  // empty: no file
    virtual ~GResource() = default;
    virtual void load() {}
};

// Pictures and fonts need the display: until it exists they wait here.
extern bool displayReady;
extern std::deque<GResource*> deferredLoads;

// Sets the flags every bitmap is created with and lets resources load at once.
// Start-up calls it once the display exists; tools and drawing tests do the same.
void markDisplayReady();

// Writes text to the log the first time it is given for key (a path, mostly):
// a picture that cannot be read is tried again at every draw, and the log would
// grow by a line per frame.
void logFailureOnce(const std::string& key, const std::string& text);
// freeResources calls it: the next load's failure is told again.
void forgetReportedFailures();
