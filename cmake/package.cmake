# The product's package: `cpack` in the build folder (with `-C Release` for Visual Studio) makes
# NimbrelFusion-<version>-win64.zip, holding the add-in folder NimbrelFusion/ exactly as
# `cmake --install` lays it out, to be unzipped into the host's AddIns folder.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME NimbrelFusion)
set(CPACK_PACKAGE_VENDOR Qorath)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME NimbrelFusion-${PROJECT_VERSION}-win64)
# The archive's top holds NimbrelFusion/ itself, not a folder named after the package.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
