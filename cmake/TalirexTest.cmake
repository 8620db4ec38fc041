# talirex_add_test(NAME name SOURCES ... LIBS ...)
# Builds one Qt Test executable and registers it with CTest. Tests run
# offscreen and never touch the machine's real settings file. Their CUPS
# client points at a server that does not exist, so they print as on a
# machine without printers (PDF files in the spool folder) whatever queues
# the machine has; the CUPS printing test undoes that for itself.
function(talirex_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE talirex_flags Qt6::Test ${T_LIBS})
    # The folder of the test's source, for fixtures beside it (QFINDTESTDATA
    # goes by __FILE__, which a compiler cache may make relative).
    list(GET T_SOURCES 0 first_source)
    get_filename_component(first_source "${first_source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(source_dir "${first_source}" DIRECTORY)
    target_compile_definitions(${T_NAME} PRIVATE TALIREX_TEST_SOURCE_DIR="${source_dir}")
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TALIREX_SETTINGS=${CMAKE_BINARY_DIR}/tests/${T_NAME}.settings.ini;TALIREX_SPOOL=${CMAKE_BINARY_DIR}/tests/spool;CUPS_SERVER=${CMAKE_BINARY_DIR}/tests/no-cups-server")
endfunction()

# talirex_add_tests(PREFIX prefix LIBS ... TESTS dir/test_x.cpp ...)
# One test per listed source, named <prefix>_test_x.
function(talirex_add_tests)
    cmake_parse_arguments(T "" "PREFIX" "TESTS;LIBS" ${ARGN})
    foreach(src IN LISTS T_TESTS)
        get_filename_component(name ${src} NAME_WE)
        talirex_add_test(NAME ${T_PREFIX}_${name} SOURCES ${src} LIBS ${T_LIBS})
    endforeach()
endfunction()
