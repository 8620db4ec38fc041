# One interface target with the flags every target of the suite shares.
add_library(talirex_flags INTERFACE)
target_compile_features(talirex_flags INTERFACE cxx_std_20)
target_compile_options(talirex_flags INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor>)
target_compile_definitions(talirex_flags INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER
    QT_NO_FOREACH
    QT_NO_KEYWORDS)
target_include_directories(talirex_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)
