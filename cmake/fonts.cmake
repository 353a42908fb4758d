# Fonts: game name, file from a Debian package, that package, the font's name and
# its licence, one row a line. The run-time tree (cmake/tree.cmake), the package's
# copyright file and the damage tests take them from here, the set-up scripts the
# packages to install (scripts/apt.sh); docs.current holds docs/assets.md's table
# to these rows.
set(HALVORA_FONTS
    "MAIAN.TTF|/usr/share/fonts/truetype/andika/Andika-Regular.ttf|fonts-sil-andika|Andika|SIL Open Font License 1.1"
    "CHILLER.TTF|/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf|fonts-leckerli-one|Leckerli One|SIL Open Font License 1.1"
    "BRITANIC.TTF|/usr/share/fonts/truetype/lato/Lato-Black.ttf|fonts-lato|Lato Black|SIL Open Font License 1.1"
    "GLECB.TTF|/usr/share/fonts/truetype/paratype/PTN77F.ttf|fonts-paratype|PT Sans Narrow Bold|ParaType Free Font License"
)

# Splits one row of HALVORA_FONTS into its game name, its file, its package, the
# font's name and its licence, and stops the configuration when the package is not
# installed.
macro(halvora_font_fields entry)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 gameName)
    list(GET fields 1 fontFile)
    list(GET fields 2 package)
    list(GET fields 3 fontTitle)
    list(GET fields 4 fontLicence)
    if(NOT EXISTS "${fontFile}")
        message(FATAL_ERROR "${fontFile} is missing: install ${package}")
    endif()
endmacro()
