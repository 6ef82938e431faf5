# The project's own targets. Every JUCE module is compiled exactly once into each binary: by the
# plug-in's shared code (Brimtone), or by a test program that does not link it (MODULES below).
# Own libraries compile only their own sources, against the modules' headers and definitions.

# Gives target the headers and definitions of the JUCE modules, never their sources.
function(brimtone_module_headers target scope)
    foreach(module IN LISTS ARGN)
        target_include_directories(${target} ${scope} $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${target} ${scope} $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
    endforeach()
endfunction()

# brimtone_library(<name> SOURCES <file>... [MODULES <JUCE module>...] [DEPENDS <target>...])
# A static library of own code. Its folder is its public include path; it builds on the headers
# of the JUCE modules it names and links what it depends on normally, other own libraries or
# Brimtone for the processor's headers (a cycle back to the shared code links cleanly).
function(brimtone_library name)
    add_library(${name} STATIC)
    brimtone_own_code(${name} PUBLIC ${ARGN})
endfunction()

# brimtone_shared_code(<juce_add_plugin target> SOURCES <file>... MODULES <JUCE module>...
#                      [DEPENDS <target>...])
# The plug-in's shared code: its own sources, the one compiled copy of the JUCE modules, and the
# own libraries it links. Whatever links it gets the processor's headers and the modules'
# headers and definitions, and links against the compiled modules.
function(brimtone_shared_code target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;MODULES;DEPENDS")
    brimtone_own_code(${target} INTERFACE ${ARGN})
    target_link_libraries(${target} PRIVATE ${arg_MODULES})
endfunction()

# What both share: the sources, the folder's headers and the modules' headers for scope, the
# dependencies, and the project's compiler settings.
function(brimtone_own_code target scope)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;MODULES;DEPENDS")
    target_sources(${target} PRIVATE ${arg_SOURCES})
    target_include_directories(${target} ${scope} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target}
        PUBLIC ${arg_DEPENDS}
        PRIVATE juce::juce_recommended_config_flags juce::juce_recommended_warning_flags)
    brimtone_module_headers(${target} ${scope} ${arg_MODULES})
endfunction()

# brimtone_test(<name> SOURCES <file>... [GUI | OWN_MAIN] [DEPENDS <target>...]
#               [MODULES <JUCE module>...] LABELS <label>... [PROPERTIES <test property>...])
# A GoogleTest program; ctest lists its tests when it runs them and labels each (ctest -L).
# GUI: the run holds JUCE's GUI (message manager, desktop) as a host does (tests/common).
# OWN_MAIN: the program has a main of its own. MODULES: the JUCE modules this program compiles
# itself, because it links no shared code that holds them.
function(brimtone_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "GUI;OWN_MAIN" "" "SOURCES;DEPENDS;MODULES;LABELS;PROPERTIES")
    add_executable(${name} ${arg_SOURCES})
    if(arg_OWN_MAIN)
        set(main GTest::gtest)
    elseif(arg_GUI)
        set(main BrimtoneTestMain)
    else()
        set(main GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE ${arg_DEPENDS} ${main} ${arg_MODULES} juce::juce_recommended_config_flags)

    if(arg_MODULES)
        target_compile_definitions(${name} PRIVATE JUCE_STANDALONE_APPLICATION=1)
        # Debian's graphics module decodes images with the system libraries; JUCE's own targets
        # link them, a plain executable that compiles the module must too.
        if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
            target_link_libraries(${name} PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
        endif()
    endif()

    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${arg_LABELS}" ${arg_PROPERTIES})
endfunction()
