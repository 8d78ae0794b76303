// Failures of the host in words: a DOS path's by its code, a Maildir's or a flush's by the
// host's reason, whichever way they were raised.
#include "outside/wpost/transport/failure_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "outside/wpost/transport/maildir.h"

namespace wpost {
namespace {

host::DosError FromDosPath(int code, int err) {
  return host::DosError(code, err, "/drive/MAIL/IN.BOX");
}

host::DosError FromMaildir(int code, int err) {
  host::DosError error(code, err, "/home/jane/Maildir/new/1.a");
  error.hostOperation = true;
  return error;
}

TEST(DescribeFailure, ADosPathsFailureByItsCodeAHostOperationsByItsReason) {
  struct Case {
    host::DosError error;
    const char* sentence;
    const char* words;
  };
  const Case cases[] = {
      // The same errno gives the words of each side.
      {FromDosPath(host::dos::kFileNotFound, ENOENT), "a file is missing", "not found"},
      {FromMaildir(host::dos::kFileNotFound, ENOENT), "it is not there", "not found"},
      {FromDosPath(host::dos::kDiskFull, EFBIG), "the disk is full", "disk full"},
      {FromMaildir(host::dos::kDiskFull, EFBIG), "it is too large", "too large"},
      {FromDosPath(host::dos::kDiskMedia, EIO), "DOS error 72", "error 72"},
      {FromMaildir(host::dos::kDiskMedia, EIO), "Input/output error", "error 5"},
      // Where both speak of a full or a read-only disk they say it alike.
      {FromDosPath(host::dos::kDiskFull, ENOSPC), "the disk is full", "disk full"},
      {FromMaildir(host::dos::kDiskFull, EDQUOT), "the disk is full", "disk full"},
      {FromDosPath(host::dos::kPermissionDenied, EROFS), "it may not be written (read-only)",
       "read-only"},
      {FromMaildir(host::dos::kPermissionDenied, EACCES), "it may not be written (read-only)",
       "read-only"},
      // Refused by the file layer itself, without a host call.
      {host::DosError(host::dos::kFileExists, "IN.BOX: no free name"), "no free file name is left",
       "no free name"},
      {host::DosError(host::dos::kDiskNotReady), "the drive is not ready", "not ready"},
  };
  for (const Case& c : cases) {
    FailureText text = DescribeFailure(c.error);
    EXPECT_EQ(text.sentence, c.sentence) << c.error.what();
    EXPECT_EQ(text.words, c.words) << c.error.what();
  }
}

// What the Maildir throws is marked as an operation of the host, with its errno and path.
TEST(DescribeFailure, AMissingMaildirIsToldByTheHostsReason) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "wirepost-no-such-maildir").string();
  try {
    Maildir(path).UnseenMessages();
    FAIL() << "a missing Maildir was listed";
  } catch (const host::DosError& e) {
    EXPECT_TRUE(e.hostOperation);
    EXPECT_EQ(e.hostErrno, ENOENT);
    EXPECT_EQ(e.code, host::dos::kFileNotFound);
    EXPECT_EQ(e.hostPath, path + "/new");
    EXPECT_EQ(DescribeFailure(e).sentence, "it is not there");
  }
}

}  // namespace
}  // namespace wpost
