# Where an installed game's parts go under the prefix (packaging/install.cmake installs
# them); the game finds its translations from its binary's place with these too.
set(VORNHELD_BINDIR games CACHE STRING "Launcher folder, relative to the prefix")
set(VORNHELD_LIBEXECDIR lib/games/vornheld CACHE STRING "Binary folder, relative to the prefix")
set(VORNHELD_DATADIR share/games/vornheld CACHE STRING "Data folder, relative to the prefix")
set(VORNHELD_LOCALEDIR share/locale)
