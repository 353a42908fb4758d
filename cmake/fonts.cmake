# Fonts: game name, file from a Debian package, and that package. The desktop's
# run-time tree and the browser build's preloaded tree both take them from here.
set(HALVORA_FONTS
    "MAIAN.TTF|/usr/share/fonts/truetype/andika/Andika-Regular.ttf|fonts-sil-andika"
    "CHILLER.TTF|/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf|fonts-leckerli-one"
    "BRITANIC.TTF|/usr/share/fonts/truetype/cabinsketch/CabinSketch-Bold.ttf|fonts-cabinsketch"
    "GLECB.TTF|/usr/share/fonts/truetype/paratype/PTN77F.ttf|fonts-paratype"
)
