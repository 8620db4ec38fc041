# talirex_add_program(NAME folder [EXECUTABLE name] SOURCES ... [LIBS ...])
# One program of the suite: its windows as the static library app_<folder>,
# which the tests link, and the executable built from the folder's main.cpp
# (named after the folder unless EXECUTABLE says otherwise), installed with
# the other programs in the installation directory.
include(GNUInstallDirs)
set(TALIREX_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/talirex CACHE STRING
    "Where the programs and their help are installed, relative to the prefix")

function(talirex_add_program)
    cmake_parse_arguments(P "" "NAME;EXECUTABLE" "SOURCES;LIBS" ${ARGN})
    if(NOT P_EXECUTABLE)
        set(P_EXECUTABLE ${P_NAME})
    endif()
    add_library(app_${P_NAME} STATIC ${P_SOURCES})
    target_link_libraries(app_${P_NAME} PUBLIC talirex_ui ${P_LIBS})

    add_executable(${P_EXECUTABLE} main.cpp)
    target_link_libraries(${P_EXECUTABLE} PRIVATE app_${P_NAME})
    install(TARGETS ${P_EXECUTABLE} RUNTIME DESTINATION ${TALIREX_INSTALL_DIR})
endfunction()

# A command in the binary directory that starts a program of the
# installation directory (the shell finds the others beside itself).
function(talirex_install_command name)
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK \"\${CMAKE_INSTALL_PREFIX}/${TALIREX_INSTALL_DIR}/${name}\" \"\${link}\" SYMBOLIC)
        message(STATUS \"Installing: \${link}\")")
endfunction()
