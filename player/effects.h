// Fire-and-forget effects: muzzle light, track print, dust and smoke.
#pragma once

void spawnMuzzleLight(float x, float y, float scale);
void spawnTrackPrint(float x, float y, float angle, float scale);
void spawnDust(float x, float y, float alpha);
void spawnSmoke(float x, float y, float alpha);
