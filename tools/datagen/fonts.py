"""The game font: a free-licensed bold face from a Debian package, with its licence."""
import os
import shutil

# fonts-league-spartan: SIL Open Font License 1.1.
FONT_FILE = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"
LICENCE_FILE = "/usr/share/doc/fonts-league-spartan/copyright"
FAMILY = "League Spartan"


def write(out):
    os.makedirs(out, exist_ok=True)
    if not os.path.exists(FONT_FILE):
        raise SystemExit("datagen: %s is missing; install the Debian package fonts-league-spartan"
                         % FONT_FILE)
    shutil.copyfile(FONT_FILE, os.path.join(out, "GameFont.ttf"))
    shutil.copyfile(LICENCE_FILE, os.path.join(out, "GameFont-LICENSE.txt"))


if __name__ == "__main__":
    # The build's install rules link the installed game's font to this file.
    print(FONT_FILE)
