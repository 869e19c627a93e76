# The pictures as a browser would take them: the program writes them (under Wine for the
# Windows build), xmllint (libxml2-utils) finds them well-formed XML and rsvg-convert
# (librsvg2-bin) renders each to PNG without an error. Where a tool is missing the test
# says so and counts as skipped.
find_program(XMLLINT xmllint NO_CMAKE_FIND_ROOT_PATH)
find_program(RSVG_CONVERT rsvg-convert NO_CMAKE_FIND_ROOT_PATH)
set(RENDER_DIR ${CMAKE_CURRENT_BINARY_DIR}/render)
file(MAKE_DIRECTORY ${RENDER_DIR})

# NAME INPUT STATUS ARGUMENTS...: the run's standard input, its exit status, its
# arguments; --plot=render_NAME_%n.svg is added, so every pass leaves its picture.
function(earthradius_render name input status)
  add_test(NAME Render.${name}
    COMMAND ${CMAKE_COMMAND} "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DEXE=$<TARGET_FILE:earthradius> "-DARGUMENTS=${ARGN}" -DINPUT=${input}
            -DSTATUS=${status} -DNAME=render_${name} -DXMLLINT=${XMLLINT}
            -DRSVG_CONVERT=${RSVG_CONVERT} -P ${CMAKE_CURRENT_SOURCE_DIR}/Plot/render-run.cmake
    WORKING_DIRECTORY ${RENDER_DIR})
  set_tests_properties(Render.${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
endfunction()

set(TRANSCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/main/transcripts)
earthradius_render(defaults ${TRANSCRIPT}/defaults_n.in 0 --uncertainty=0.1)
earthradius_render(two_solutions ${TRANSCRIPT}/details_two_solutions.in 0 --details)
earthradius_render(no_triangle ${TRANSCRIPT}/details_no_triangle.in 0 --uncertainty=1)
earthradius_render(site2 ${TRANSCRIPT}/details_site2.in 0 --uncertainty=5.0,2 --samples=5000)
earthradius_render(same_zenith ${TRANSCRIPT}/details_same_zenith.in 0)
earthradius_render(beyond_double ${TRANSCRIPT}/details_beyond_double.in 0)
earthradius_render(south ${TRANSCRIPT}/details_south.in 0 --uncertainty=0.05)
earthradius_render(table ${CMAKE_CURRENT_SOURCE_DIR}/Batch/tables/class.csv 1 --batch)
earthradius_render(named_table ${CMAKE_CURRENT_SOURCE_DIR}/Batch/tables/named.csv 0 --batch)
earthradius_render(table_none ${CMAKE_CURRENT_SOURCE_DIR}/Batch/tables/bad_rows.csv 1 --batch)
earthradius_render(instants ${TRANSCRIPT}/guide_two_solutions.in 0 --times --date=2026-06-21
                   --details)
earthradius_render(stick ${TRANSCRIPT}/guide_stick.in 0 --stick=100 --times --date=2026-04-22
                   --uncertainty=azimuth:0.5,altitude:1%,time:30,distance:1% --samples=5000)
earthradius_render(compass ${TRANSCRIPT}/guide_compass.in 0 --compass --times --date=2026-04-22)
