# Fonts: game name, file from a Debian package, and that package, one row a line.
# The run-time tree (cmake/tree.cmake) takes the files from here, and the set-up
# scripts the packages to install (scripts/apt.sh).
set(HALVORA_FONTS
    "MAIAN.TTF|/usr/share/fonts/truetype/andika/Andika-Regular.ttf|fonts-sil-andika"
    "CHILLER.TTF|/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf|fonts-leckerli-one"
    "BRITANIC.TTF|/usr/share/fonts/truetype/lato/Lato-Black.ttf|fonts-lato"
    "GLECB.TTF|/usr/share/fonts/truetype/paratype/PTN77F.ttf|fonts-paratype"
)

# Splits one row of HALVORA_FONTS into its game name, its file and its package, and
# stops the configuration when the package is not installed.
macro(halvora_font_fields entry)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 gameName)
    list(GET fields 1 fontFile)
    list(GET fields 2 package)
    if(NOT EXISTS "${fontFile}")
        message(FATAL_ERROR "${fontFile} is missing: install ${package}")
    endif()
endmacro()
