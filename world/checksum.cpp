/*
 * Boils the world's state down to one 32-bit number, so two runs can be compared tick by tick by a
 * single value. worldChecksum passes the fields to the typed methods of Fnv, which turn each into
 * bytes and fold them into the running hash. The order and width of what goes in are part of the
 * result: moving, adding or dropping a field changes the number for the same world, and it then
 * stops matching recorded ones.
 */
#include "world/checksum.h"

#include "world/crate.h"
#include "world/jeep.h"
#include "world/projectile.h"
#include "world/tank.h"
#include "world/world.h"

#include <cstring>

namespace {

// 32-bit FNV-1a over the values' bytes in a fixed order.
struct Fnv {
    uint32_t hash = 2166136261u;
    void bytes(const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            hash ^= p[i];
            // The product is meant to overflow; unsigned arithmetic wraps it modulo 2^32.
            hash *= 16777619u;
        }
    }
    void u32(uint32_t v) {
        // Shifts put the low byte first whatever the machine's byte order: 0x01020304 goes in as
        // 4, 3, 2, 1.
        const unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8),
                                    (unsigned char)(v >> 16), (unsigned char)(v >> 24)};
        bytes(b, 4);
    }
    void u64(uint64_t v) {
        u32((uint32_t)v);
        u32((uint32_t)(v >> 32));
    }
    void i32(int32_t v) { u32((uint32_t)v); }
    void flag(bool v) { u32(v ? 1 : 0); }
    // Hashes the exact bits, with no rounding, so a difference in the last bit shows, and 0.0 and
    // -0.0 count as different.
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
};

}  // namespace

uint32_t worldChecksum() {
    Fnv f;
    f.i32(world.score);
    f.f32(world.difficulty);
    f.flag(world.gameOver);
    f.i32(world.selectedSlot);
    for (const WeaponSlot& s : world.weaponSlots) {
        f.i32(s.ammo);
        f.i32(s.kind);
    }
    f.f32(world.nukeBlast);
    f.f32(world.jeepSpawnTimer);
    f.f32(world.jeepPurgeTimer);
    f.f32(world.projectilePurgeTimer);
    f.f32(world.cratePurgeTimer);
    f.f32(world.crateSpawnTimer);
    f.u64(world.rng.state);
    f.u64(world.rng.increment);
    f.i32(world.nextJeepId);
    // A normal round adds nothing, so that its checksums are those recorded before the levels.
    if (world.setup.level != DIFFICULTY_NORMAL) f.i32(world.setup.level);

    if (const Player* p = world.player) {
        for (float v : {p->x, p->y, p->hullAngle, p->turretAngle, p->speed, p->maxSpeed,
                        p->dustTimer, p->printTimer, p->fireCooldown, p->life})
            f.f32(v);
    }
    // The length goes in before the elements, so an empty list still leaves its mark and the lists
    // cannot run into each other. Elements are hashed in list order: the same jeeps in another
    // order give another number.
    f.u32((uint32_t)world.jeeps.size());
    for (const Jeep* j : world.jeeps) {
        f.i32(j->id);
        f.i32(j->kind);
        for (float v : {j->x, j->y, j->heading, j->aimAngle, j->speed, j->maxSpeed, j->printTimer,
                        j->shotCooldown, j->hitPoints, j->scale, j->steerTimer})
            f.f32(v);
        f.flag(j->turningLeft);
        f.flag(j->turningRight);
        f.flag(j->dead);
    }
    f.u32((uint32_t)world.projectiles.size());
    for (const Projectile* p : world.projectiles) {
        for (float v : {p->x, p->y, p->angle, p->speed, p->lifetime}) f.f32(v);
        f.i32(p->kind);
        f.i32(p->targetId);
        f.flag(p->dead);
    }
    f.u32((uint32_t)world.crates.size());
    for (const Crate* c : world.crates) {
        for (float v : {c->x, c->y, c->height, c->spin, c->life}) f.f32(v);
        f.i32(c->kind);
        f.flag(c->collected);
        f.flag(c->landed);
    }
    return f.hash;
}
