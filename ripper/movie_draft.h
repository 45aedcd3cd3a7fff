// A movie and its thumbnail while they are written: hidden files in the output folder that
// take their numbered names ("M4V%05d.MP4", "M4V%05d.THM") only once they are complete, and
// never a name that is taken. A rip that is killed leaves nothing but hidden files, which the
// next rip into the folder removes.
//
// Each draft has a lock file ".dravik-XXXXXX" that its process holds locked (flock) while it
// lives, and writes "<lock file>-movie" and "<lock file>-picture" beside it. A lock file that
// nobody holds belongs to a process that is gone.
#pragma once

#include <string>

class CMovieDraft {
public:
    CMovieDraft() = default;
    ~CMovieDraft();
    CMovieDraft(const CMovieDraft&) = delete;
    CMovieDraft& operator=(const CMovieDraft&) = delete;

    // Makes the lock file in `folder` (which ends in "/"). False, with the system's reason,
    // when the folder cannot take it.
    bool Create(const std::string& folder, std::string* reason);
    const std::string& MoviePath() const { return m_movie; }
    const std::string& PicturePath() const { return m_picture; }

    // Gives the movie the name "M4V%05d.MP4" of the first number from `from` on whose movie
    // and thumbnail names are both free; returns the number, or -1 (with the reason) when
    // the rename fails otherwise.
    int PublishMovie(int from, std::string* reason);
    // Gives the picture the name `thumbnailPath` unless a file has it already, in which
    // case that file stays and the picture goes. False when the rename fails otherwise.
    bool PublishPicture(const std::string& thumbnailPath, std::string* reason);

    // Removes what is still unpublished and the lock file.
    void Discard();

private:
    std::string m_folder;
    std::string m_lock;
    std::string m_movie;
    std::string m_picture;
    int m_lockFd = -1;
};

// Removes the drafts of processes that are gone from `folder`.
void RemoveAbandonedDrafts(const std::string& folder);
