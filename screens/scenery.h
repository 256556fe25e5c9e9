// The sprites of a round that are no part of the World's rules: the background
// and the controls picture, placed from the display's size.
#pragma once

// What a round is seen over: the background and the controls picture in force.
void addRoundScenery();
// Puts the sprites placed from the display size where the present view wants them.
void placeViewSprites();
// The controls picture of the round drawn again for the keys and the language in force.
void refreshControlsPicture();
// Draws it again when the device in hand is not the one it names.
void followDeviceInHand();
