# Build helpers shared by every plug-in, test, fuzz target and benchmark.

get_target_property(_ombrix_qmake Qt5::qmake IMPORTED_LOCATION)
get_filename_component(OMBRIX_QT_BIN_DIR "${_ombrix_qmake}" DIRECTORY)
find_program(OMBRIX_QMLPLUGINDUMP qmlplugindump HINTS "${OMBRIX_QT_BIN_DIR}" REQUIRED)
find_program(OMBRIX_QMLTESTRUNNER qmltestrunner HINTS "${OMBRIX_QT_BIN_DIR}")
find_program(OMBRIX_PYTHON python3 HINTS /usr/bin REQUIRED)

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
                OUTPUT_VARIABLE OMBRIX_ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(OMBRIX_ASAN_RUNTIME_DIR "${OMBRIX_ASAN_RUNTIME}" DIRECTORY)

set(OMBRIX_ENV_RUNNER "${CMAKE_BINARY_DIR}/ombrix-test-env")
configure_file("${CMAKE_CURRENT_LIST_DIR}/ombrix-test-env.in" "${OMBRIX_ENV_RUNNER}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
configure_file("${CMAKE_CURRENT_LIST_DIR}/lsan.supp" "${CMAKE_BINARY_DIR}/lsan.supp" COPYONLY)

# Everything a test may load: the plug-ins with their qmldir and type descriptions.
add_custom_target(ombrix_modules)

# ombrix_add_qml_plugin(<target> URI <uri> | PLUGIN_DIR <sub> [SHARED|MODULE] SOURCES ...
#                       [QMLDIR <file>] [LIBS ...])
# Builds a QML plug-in into build/qml/<uri as path>/ beside its qmldir and installs the same tree.
# With PLUGIN_DIR in place of URI it is a Qt plug-in of that kind instead (build/plugins/<sub>,
# installed under the prefix's plug-in folder), without a qmldir.
function(ombrix_add_qml_plugin target)
    cmake_parse_arguments(ARG "SHARED;MODULE;TYPEINFO" "URI;QMLDIR;PLUGIN_DIR" "SOURCES;LIBS" ${ARGN})
    if(ARG_PLUGIN_DIR)
        set(_out "${OMBRIX_PLUGIN_DIR}/${ARG_PLUGIN_DIR}")
        set(_install_dir "${OMBRIX_INSTALL_PLUGIN_DIR}/${ARG_PLUGIN_DIR}")
    else()
        string(REPLACE "." "/" _uri_path "${ARG_URI}")
        set(_out "${OMBRIX_QML_DIR}/${_uri_path}")
        set(_install_dir "${OMBRIX_INSTALL_QML_DIR}/${_uri_path}")
    endif()
    if(ARG_SHARED)
        add_library(${target} SHARED ${ARG_SOURCES})
    else()
        add_library(${target} MODULE ${ARG_SOURCES})
        set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
        # Hidden visibility does not reach the static libraries linked in: without this their
        # symbols would be exported and bind to the main library's copies.
        target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL")
    endif()
    set_target_properties(${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY "${_out}"
        OMBRIX_QML_OUTPUT_DIR "${_out}")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    if(ARG_QMLDIR)
        configure_file("${ARG_QMLDIR}" "${_out}/qmldir" COPYONLY)
        install(FILES "${_out}/qmldir" DESTINATION "${_install_dir}")
    endif()
    install(TARGETS ${target} LIBRARY DESTINATION "${_install_dir}")
    add_dependencies(ombrix_modules ${target})
    if(ARG_TYPEINFO)
        # The type description is dumped from the linked plug-in in the hermetic test environment,
        # with the plug-ins' own log lines switched off: the dump tool makes and destroys one of
        # each type, which the build log need not show.
        set(_types "${_out}/plugins.qmltypes")
        add_custom_command(OUTPUT "${_types}"
            # Qt's dump tool never frees its engine: its exit leaks are not ours.
            COMMAND "${OMBRIX_ENV_RUNNER}" --preload-asan --env ASAN_OPTIONS=detect_odr_violation=0:detect_leaks=0
                    --env "QT_LOGGING_RULES=Velmora.*=false" --
                    "${OMBRIX_QMLPLUGINDUMP}" -nonrelocatable -output "${_types}"
                    "${ARG_URI}" 1.0 "${OMBRIX_QML_DIR}"
            DEPENDS ${target} "${_out}/qmldir"
            COMMENT "Dumping the QML types of ${ARG_URI}"
            VERBATIM)
        add_custom_target(${target}_qmltypes ALL DEPENDS "${_types}")
        add_dependencies(ombrix_modules ${target}_qmltypes)
        install(FILES "${_types}" DESTINATION "${_install_dir}")
    endif()
endfunction()

# ombrix_add_translations(<target> PREFIX <file prefix> BUNDLE <bundle name>)
# Compiles languages/<prefix>_*.ts and links the catalogues into <target> as the resource bundle
# <bundle name> under ":/languages". Bundle names must be unique across the project.
function(ombrix_add_translations target)
    cmake_parse_arguments(ARG "" "PREFIX;BUNDLE" "" ${ARGN})
    file(GLOB _ts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/languages/${ARG_PREFIX}_*.ts")
    qt5_add_translation(_qm ${_ts})

    set(_qrc "${CMAKE_CURRENT_BINARY_DIR}/${ARG_BUNDLE}.qrc")
    set(_qrc_text "<RCC>\n    <qresource prefix=\"/languages\">\n")
    foreach(_file IN LISTS _qm)
        get_filename_component(_name "${_file}" NAME)
        string(APPEND _qrc_text "        <file alias=\"${_name}\">${_file}</file>\n")
    endforeach()
    string(APPEND _qrc_text "    </qresource>\n</RCC>\n")
    file(GENERATE OUTPUT "${_qrc}" CONTENT "${_qrc_text}")

    set(_cpp "${CMAKE_CURRENT_BINARY_DIR}/qrc_${ARG_BUNDLE}.cpp")
    add_custom_command(OUTPUT "${_cpp}"
        COMMAND Qt5::rcc --name ${ARG_BUNDLE} --output "${_cpp}" "${_qrc}"
        DEPENDS "${_qrc}" ${_qm}
        VERBATIM)
    # Linked as objects, so the bundle registers itself when the plug-in loads.
    add_library(${ARG_BUNDLE} OBJECT "${_cpp}")
    target_link_libraries(${ARG_BUNDLE} PRIVATE Qt5::Core)
    # Objects are not covered by --exclude-libs: they take the plug-in's own visibility.
    get_target_property(_visibility ${target} CXX_VISIBILITY_PRESET)
    if(_visibility)
        set_target_properties(${ARG_BUNDLE} PROPERTIES CXX_VISIBILITY_PRESET ${_visibility})
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_BUNDLE})
endfunction()

# ombrix_add_test(NAME <name> COMMAND <cmd> ... [TIMEOUT <s>] [ENV K=V ...] [PRELOAD_ASAN] [XVFB]
#                 [LABELS ...])
# Every test runs through one runner that sets up a fresh hermetic environment. XVFB runs the
# command on an X server of its own with OpenGL, for tests that check rendered pixels.
function(ombrix_add_test)
    cmake_parse_arguments(ARG "PRELOAD_ASAN;XVFB" "NAME;TIMEOUT" "COMMAND;ENV;LABELS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    set(_runner_args --timeout ${ARG_TIMEOUT})
    if(ARG_PRELOAD_ASAN)
        list(APPEND _runner_args --preload-asan)
    endif()
    if(ARG_XVFB)
        list(APPEND _runner_args --xvfb)
    endif()
    foreach(_env IN LISTS ARG_ENV)
        list(APPEND _runner_args --env "${_env}")
    endforeach()
    add_test(NAME ${ARG_NAME} COMMAND "${OMBRIX_ENV_RUNNER}" ${_runner_args} -- ${ARG_COMMAND})
    math(EXPR _ctest_timeout "${ARG_TIMEOUT} + 30")
    set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${_ctest_timeout})
    if(ARG_LABELS)
        set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# ombrix_add_qttest(<name> SOURCES ... [LIBS ...] [TIMEOUT s] [ENV ...])
# A Qt Test executable, registered once under its name.
function(ombrix_add_qttest name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV;ARGS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
    set(_t ${ARG_TIMEOUT})
    if(NOT _t)
        set(_t 120)
    endif()
    ombrix_add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}> ${ARG_ARGS} TIMEOUT ${_t} ENV ${ARG_ENV})
    add_dependencies(${name} ombrix_modules)
endfunction()

# ombrix_add_quick_tests(<runner> SETUP <source> FILES <tst_*.qml> ... [LIBS ...] [ENV ...] [XVFB])
# One Qt Quick Test runner per folder; one CTest entry per QML file.
function(ombrix_add_quick_tests runner)
    cmake_parse_arguments(ARG "XVFB" "SETUP;TIMEOUT" "FILES;LIBS;ENV" ${ARGN})
    set(_xvfb)
    if(ARG_XVFB)
        set(_xvfb XVFB)
    endif()
    add_executable(${runner} ${ARG_SETUP})
    target_link_libraries(${runner} PRIVATE Qt5::QuickTest Qt5::Quick Qt5::Qml ${ARG_LIBS})
    target_compile_definitions(${runner} PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
    add_dependencies(${runner} ombrix_modules)
    set(_t ${ARG_TIMEOUT})
    if(NOT _t)
        set(_t 120)
    endif()
    foreach(_file IN LISTS ARG_FILES)
        get_filename_component(_base "${_file}" NAME_WE)
        ombrix_add_test(NAME ${runner}.${_base}
            COMMAND $<TARGET_FILE:${runner}> -input "${CMAKE_CURRENT_SOURCE_DIR}/${_file}"
                    -import "${OMBRIX_QML_DIR}"
            TIMEOUT ${_t} ENV ${ARG_ENV} ${_xvfb})
    endforeach()
endfunction()

# Every fuzz target; scripts/fuzz builds this one.
add_custom_target(ombrix_fuzzers)

# ombrix_add_fuzzer(<name> SOURCES ... CORPUS <dir> [LIBS ...])
# With OMBRIX_FUZZ a libFuzzer binary; otherwise a replay program. CTest replays the corpus either
# way. The code under test comes from LIBS, never from SOURCES, so that each class is in the
# process once. fuzz/<name>.target in the build tree tells scripts/fuzz where the corpus is.
function(ombrix_add_fuzzer name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    if(OMBRIX_FUZZ)
        add_executable(${name} ${ARG_SOURCES})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        # The driver would name libstdc++ (for libFuzzer) before the shared ASan runtime, which
        # must be the first library loaded: the C++ library comes after it instead.
        target_link_options(${name} PRIVATE -fsanitize=fuzzer -nostdlib++)
        target_link_libraries(${name} PRIVATE stdc++)
    else()
        add_executable(${name} ${ARG_SOURCES} "${PROJECT_SOURCE_DIR}/fuzz/replaymain.cpp")
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
    add_dependencies(ombrix_fuzzers ${name})
    file(WRITE "${CMAKE_BINARY_DIR}/fuzz/${name}.target" "${ARG_CORPUS}\n")
    if(OMBRIX_TESTS AND ARG_CORPUS)
        # ODR checking on: a class linked in twice fails the replay.
        ombrix_add_test(NAME fuzz.${name}
            COMMAND $<TARGET_FILE:${name}> -runs=0 "${ARG_CORPUS}" TIMEOUT 300
            ENV ASAN_OPTIONS=detect_odr_violation=2)
    endif()
endfunction()

# ombrix_add_bench(<name> SOURCES ... [LIBS ...]): built into build/bench, run by scripts/bench.
function(ombrix_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(bench_${name} ${ARG_SOURCES})
    target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS})
    set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
                                                   OUTPUT_NAME ${name})
endfunction()
