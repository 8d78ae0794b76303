# wpost builds and parses mail with GMime, reads HTML mail with libxml2's HTML parser, and
# converts character sets with glibc's iconv.
pkg_check_modules(GMIME REQUIRED IMPORTED_TARGET gmime-3.0)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
target_link_libraries(wpost_lib PUBLIC PkgConfig::GMIME PkgConfig::LIBXML2)
# SMTP, IMAP and POP3 with TLS go through libcurl (the OpenSSL flavour).
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
target_link_libraries(wpost_lib PUBLIC PkgConfig::CURL)
# The server URLs of lines 8 and 9, parsed as CONFIG checks them.
target_link_libraries(wpost_lib PUBLIC mailnet)
