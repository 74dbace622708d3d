# qv_vorbisenc: the Ogg Vorbis encoder of the content builder (the development sounds).
# Debian builds libvorbis with -ffast-math, and its float results, and with them the bytes it writes,
# differ between processors (arm64's fused multiply-adds among them). The builder must write the same
# bytes on every build, so the encoder is compiled here from Debian's own source of the library (the
# install script unpacks it into QV_VORBIS_SOURCE) with the project's float flags. The game's decoding
# (SDL_mixer) keeps the system library.
set(QV_VORBIS_SOURCE /opt/qv-src/libvorbis CACHE PATH "libvorbis source tree for the content builder's encoder")
set(qv_vorbis_files
    mdct.c smallft.c block.c envelope.c window.c lsp.c lpc.c analysis.c synthesis.c psy.c info.c floor1.c
    floor0.c res0.c mapping0.c registry.c codebook.c sharedbook.c lookup.c bitrate.c vorbisenc.c)
if(EXISTS ${QV_VORBIS_SOURCE}/lib/vorbisenc.c)
  pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
  list(TRANSFORM qv_vorbis_files PREPEND ${QV_VORBIS_SOURCE}/lib/)
  add_library(qv_vorbisenc STATIC ${qv_vorbis_files})
  target_include_directories(qv_vorbisenc SYSTEM PUBLIC ${QV_VORBIS_SOURCE}/include)
  target_include_directories(qv_vorbisenc PRIVATE ${QV_VORBIS_SOURCE}/lib)
  # Not our code: its own warnings are not ours to fix. It is written for signed char (its own build
  # says -fsigned-char), which arm64's char is not.
  # Debian's encoder source, not ours: its shifts of negative values are not for the sanitizers to judge.
  target_compile_options(qv_vorbisenc PRIVATE -w -fsigned-char -fno-sanitize=all)
  target_link_libraries(qv_vorbisenc PUBLIC PkgConfig::OGG m)
else()
  message(WARNING "no libvorbis source in ${QV_VORBIS_SOURCE} (scripts/install-deps.sh unpacks it): the "
                  "system encoder writes the development sounds, whose bytes then depend on the processor")
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
  add_library(qv_vorbisenc INTERFACE)
  target_link_libraries(qv_vorbisenc INTERFACE PkgConfig::VORBISENC)
endif()
