# The Debian package (`make package`, or `cpack --preset package`): everything
# the install() rules put under the prefix, laid out under /usr (the DEB
# generator's own prefix; the source package keeps the bare tree). The top-level
# CMakeLists.txt includes this file and then CPack.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbilume)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orbilume developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "explorer of a small three-dimensional particle system")
# Lines of the package's long description, wrapped as Debian's tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Orbilume shows sixty taon slots in three groups, moved by one of three"
  "pair-force formulas, in a 3-D view that can be rotated, zoomed and panned."
  "Runs are reproducible bit for bit in 80-bit extended precision."
  "The package also holds tgrv, the command-line tool for the same scene files.")
# The package carries no debugging symbols; the default build keeps them.
set(CPACK_STRIP_FILES ON)

# Debian's tools require a name and an address.
set(ORB_MAINTAINER "The Orbilume developers <orbilume@users.noreply.github.com>" CACHE STRING
  "Maintainer field of the Debian package and its changelog (a name and an <address>)")
set(ORB_PACKAGE_MAINTAINER "${ORB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORB_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The shared libraries the programs link (Qt, the C++ runtime) are found by
# dpkg-shlibdeps. What it cannot see is listed here: the window opens only
# through a Qt platform plugin, which libqt6gui6 merely recommends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(ORB_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The Python module lies under lib/python3/dist-packages, where Debian's
# python3 looks; dpkg-shlibdeps finds no libpython in an extension module, so
# its interpreter and numpy are named here. Sweeps run on Dask when it is there.
if(ORB_BUILD_PYTHON)
  list(APPEND ORB_PACKAGE_DEPENDS "python3 (>= 3.11)" "python3 (<< 3.12)" "python3-numpy")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-distributed")
endif()
list(JOIN ORB_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

# Updating the MIME, desktop-entry and icon caches is left to the triggers of
# shared-mime-info, desktop-file-utils and hicolor-icon-theme, which run on
# install and on removal; the package needs no maintainer scripts.

include(${CMAKE_CURRENT_LIST_DIR}/PackageDocs.cmake)

# `make package_source` packs the sources, never a build or the history.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/out/" "/\\\\.git/" "/\\\\.git$")
