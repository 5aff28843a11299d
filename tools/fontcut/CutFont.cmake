# cmake -DFONTCHARS=... -DPYFTSUBSET=... -DDIR=... [-DSOURCE=font] [-DCOPIES=files] -P CutFont.cmake
# Lists the game's code points, cuts the Chinese font to them into DIR/chinese.ttf and copies the
# cut to each of COPIES.
if(NOT SOURCE)
    execute_process(COMMAND ${FONTCHARS} --source-font OUTPUT_VARIABLE SOURCE RESULT_VARIABLE found
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT found EQUAL 0)
        message(FATAL_ERROR "fontcut: no Chinese font to cut; install fonts-wqy-microhei or set SOLOPOOL_FONT_SOURCE")
    endif()
endif()
if(NOT EXISTS "${SOURCE}")
    message(FATAL_ERROR "fontcut: the font '${SOURCE}' does not exist")
endif()
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${FONTCHARS} ${DIR}/codepoints.txt RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
    message(FATAL_ERROR "fontcut: fontchars could not list the code points")
endif()
# Face 0 of a collection, as the game reads it. Glyph names, the unused layout and an editor's
# timestamp table (which the subsetter cannot cut) go; hinting stays, for the small sizes of the
# HUD.
execute_process(COMMAND ${PYFTSUBSET} ${SOURCE} --font-number=0 --unicodes-file=${DIR}/codepoints.txt
                        --output-file=${DIR}/chinese.ttf.part --layout-features= --no-glyph-names --notdef-outline
                        --drop-tables+=FFTM
                RESULT_VARIABLE cut)
if(NOT cut EQUAL 0)
    message(FATAL_ERROR "fontcut: pyftsubset could not cut '${SOURCE}'")
endif()
file(RENAME ${DIR}/chinese.ttf.part ${DIR}/chinese.ttf)
foreach(copy IN LISTS COPIES)
    get_filename_component(folder ${copy} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${DIR}/chinese.ttf ${copy})
endforeach()
file(SIZE ${SOURCE} before)
file(SIZE ${DIR}/chinese.ttf after)
message(STATUS "fontcut: ${SOURCE} (${before} bytes) cut to ${DIR}/chinese.ttf (${after} bytes)")
