# The Windows VST3 module: image libraries cross-built by scripts/build-windows, exports by
# ordinal and a version resource taken from the plug-in's own settings.
enable_language(RC)

find_path(brimtone_jpeg_include jpeglib.h REQUIRED)
# Static archives only: the module must not need their DLLs.
find_library(brimtone_png_library NAMES libpng16.a REQUIRED)
find_library(brimtone_jpeg_library NAMES libjpeg.a REQUIRED)
find_library(brimtone_zlib_library NAMES libz.a REQUIRED)

# plugin: the target given to juce_add_plugin; its VST3 target becomes the module.
function(brimtone_windows_module plugin)
    # The framework's system-library build wants libpng, libjpeg and zlib on Windows too.
    target_include_directories(${plugin} SYSTEM PRIVATE "${brimtone_jpeg_include}")
    target_link_libraries(${plugin} PRIVATE
        "${brimtone_png_library}" "${brimtone_jpeg_library}" "${brimtone_zlib_library}")

    get_target_property(module_company ${plugin} JUCE_COMPANY_NAME)
    get_target_property(module_product ${plugin} JUCE_PRODUCT_NAME)
    get_target_property(module_version ${plugin} JUCE_VERSION)
    string(REGEX MATCHALL "[0-9]+" version_parts "${module_version}")
    list(APPEND version_parts 0 0 0 0)
    list(SUBLIST version_parts 0 4 version_parts)
    list(JOIN version_parts "," module_version_commas)

    set(resource "${CMAKE_CURRENT_BINARY_DIR}/${plugin}VersionInfo.rc")
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/VersionInfo.rc.in" "${resource}" @ONLY)
    target_sources(${plugin}_VST3 PRIVATE "${resource}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/Brimtone.def")
endfunction()
