# Shared build helpers.

# A static library of the system: vv_library(name SOURCES ... LIBS ...)
function(vv_library name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# A CGI program of the site: built as <name>.exe (the name the site links to)
# and installed into the web root's cgi-bin folder. The server starts one
# process per request, and a fully static program starts faster (about a
# third more month views a second; bench/webserver/RESULTS.md).
option(VV_STATIC_CGI "Link the CGI programs fully statically" ON)
function(vv_cgi_program name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    set_target_properties(${name} PROPERTIES SUFFIX ".exe")
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
    if(VV_STATIC_CGI)
        target_link_options(${name} PRIVATE -static)
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION Data/Server/SvrRoot/cgi-bin)
endfunction()

# A GoogleTest executable registered with CTest:
# vv_test(name SOURCES ... LIBS ... [PROGRAMS target...])
# PROGRAMS are CGI or host programs the test runs as processes; their paths
# reach the test as VV_PROGRAM_<TARGET> compile definitions, and the test
# waits for them to be built.
function(vv_test name)
    if(NOT VV_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(A "" "" "SOURCES;LIBS;PROGRAMS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS} vv_testsupport GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE VV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    foreach(p IN LISTS A_PROGRAMS)
        string(TOUPPER ${p} P)
        target_compile_definitions(${name} PRIVATE VV_PROGRAM_${P}="$<TARGET_FILE:${p}>")
        add_dependencies(${name} ${p})
    endforeach()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
