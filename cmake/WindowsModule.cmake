# The Windows VST3 module: image libraries cross-built by scripts/build-windows, exports by
# ordinal and a version resource taken from the plug-in's own settings.
enable_language(RC)

# Static archives only: the module must not need their DLLs. The cross-built ones are taken from
# the prefix given, never from a cached search that may point at an older prefix.
set(brimtone_jpeg_include "${BRIMTONE_WINDOWS_DEPS}/include")
set(brimtone_png_library "${BRIMTONE_WINDOWS_DEPS}/lib/libpng16.a")
set(brimtone_jpeg_library "${BRIMTONE_WINDOWS_DEPS}/lib/libjpeg.a")
foreach(file IN ITEMS "${brimtone_jpeg_include}/jpeglib.h" "${brimtone_png_library}" "${brimtone_jpeg_library}")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "${file} is missing: build the Windows module with scripts/build-windows")
    endif()
endforeach()
find_library(brimtone_zlib_library NAMES libz.a REQUIRED)

# plugin: the target given to juce_add_plugin; its VST3 target becomes the module.
function(brimtone_windows_module plugin)
    # The framework's system-library build wants libpng, libjpeg and zlib on Windows too.
    target_include_directories(${plugin} SYSTEM PRIVATE "${brimtone_jpeg_include}")
    target_link_libraries(${plugin} PRIVATE
        "${brimtone_png_library}" "${brimtone_jpeg_library}" "${brimtone_zlib_library}")
    # JUCE has no DirectWrite path for MinGW; say so rather than be warned on every build.
    target_compile_definitions(${plugin} PRIVATE JUCE_USE_DIRECTWRITE=0)

    get_target_property(module_company ${plugin} JUCE_COMPANY_NAME)
    get_target_property(module_product ${plugin} JUCE_PRODUCT_NAME)
    get_target_property(module_version ${plugin} JUCE_VERSION)
    string(REGEX MATCHALL "[0-9]+" version_parts "${module_version}")
    list(APPEND version_parts 0 0 0 0)
    list(SUBLIST version_parts 0 4 version_parts)
    list(JOIN version_parts "," module_version_commas)

    set(resource "${CMAKE_CURRENT_BINARY_DIR}/${plugin}VersionInfo.rc")
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/VersionInfo.rc.in" "${resource}" @ONLY)
    # Shipped stripped: without the symbol table and the static runtime's debug sections the
    # module is half the size.
    target_link_options(${plugin}_VST3 PRIVATE -s)
    target_sources(${plugin}_VST3 PRIVATE "${resource}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/Brimtone.def")
endfunction()
