<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>FFmpeg libraries (libavcodec, libavformat, libavutil,</source>
        <translation>FFmpeg-Bibliotheken (libavcodec, libavformat, libavutil,</translation>
    </message>
    <message>
        <source>  libswscale, libswresample): GPL 2 or later, as Debian builds them</source>
        <translation>  libswscale, libswresample): GPL 2 oder später, wie Debian sie baut</translation>
    </message>
    <message>
        <source>libdvdread: GPL 2 or later</source>
        <translation>libdvdread: GPL 2 oder später</translation>
    </message>
    <message>
        <source>libjpeg-turbo: IJG licence and modified BSD licence</source>
        <translation>libjpeg-turbo: IJG-Lizenz und modifizierte BSD-Lizenz</translation>
    </message>
    <message>
        <source>Qt 6: LGPL 3</source>
        <translation>Qt 6: LGPL 3</translation>
    </message>
    <message>
        <source>SDL 2: zlib licence</source>
        <translation>SDL 2: zlib-Lizenz</translation>
    </message>
    <message>
        <source>About Quarnel</source>
        <translation>Info über Quarnel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>dravik: DVD-Video into PSP movies</source>
        <translation>dravik: DVD-Video in PSP-Filme</translation>
    </message>
    <message>
        <source>Copyright 2026 the dravik developers; licence %1</source>
        <translation>Copyright 2026 die dravik-Entwickler; Lizenz %1</translation>
    </message>
    <message>
        <source>Built on:</source>
        <translation>Gebaut auf:</translation>
    </message>
</context>
<context>
    <name>CConversionQueue</name>
    <message>
        <source>the title choice could not be stored for the DVD source (is the settings folder full or read-only?).</source>
        <translation>die Titelauswahl konnte für die DVD-Quelle nicht gespeichert werden (ist der Einstellungsordner voll oder schreibgeschützt?).</translation>
    </message>
    <message>
        <source>the movie could not be written (is the output disk full?). The unfinished files were removed.</source>
        <translation>der Film konnte nicht geschrieben werden (ist das Ziellaufwerk voll?). Die unfertigen Dateien wurden entfernt.</translation>
    </message>
    <message>
        <source>the title could not be read or converted.</source>
        <translation>der Titel konnte nicht gelesen oder konvertiert werden.</translation>
    </message>
    <message>
        <source>nothing could be read from the title, so nothing was written.</source>
        <translation>aus dem Titel ließ sich nichts lesen, daher wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>it was cancelled before a picture and its sound were converted, so nothing was written.</source>
        <translation>es wurde abgebrochen, bevor ein Bild mit Ton konvertiert war, daher wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>entire Title%.2d.%.2d</source>
        <translation>ganzen Titel%.2d.%.2d</translation>
    </message>
    <message>
        <source>Chapter%2d in Title%.2d.%.2d</source>
        <translation>Kapitel%2d in Titel%.2d.%.2d</translation>
    </message>
    <message>
        <source>     Conversion Finished !      </source>
        <translation>     Konvertierung abgeschlossen!      </translation>
    </message>
    <message>
        <source>You have changed the DVD movie disc, please reload it into the source list.</source>
        <translation>Die DVD wurde gewechselt, bitte laden Sie sie neu in die Quellliste.</translation>
    </message>
    <message>
        <source>%s is invalid directory!</source>
        <translation>%s ist kein gültiger Ordner!</translation>
    </message>
    <message>
        <source>%s cannot be written to (%s). Please change the output folder.</source>
        <translation>In %s kann nicht geschrieben werden (%s). Bitte wählen Sie einen anderen Zielordner.</translation>
    </message>
    <message>
        <source>Free space should be over %dMb.Please change the output folder.</source>
        <translation>Es sollten über %d MB frei sein. Bitte wählen Sie einen anderen Zielordner.</translation>
    </message>
    <message>
        <source>Converting %s ...</source>
        <translation>Konvertiere %s ...</translation>
    </message>
    <message>
        <source>the output folder %s is gone.</source>
        <translation>der Zielordner %s ist nicht mehr da.</translation>
    </message>
    <message>
        <source>the output folder %s cannot be written to (%s).</source>
        <translation>in den Zielordner %s kann nicht geschrieben werden (%s).</translation>
    </message>
    <message>
        <source>the thumbnail could not be given its name (%s).</source>
        <translation>das Vorschaubild konnte nicht benannt werden (%s).</translation>
    </message>
    <message>
        <source>Converting %s failed: %s</source>
        <translation>Konvertieren von %s fehlgeschlagen: %s</translation>
    </message>
</context>
<context>
    <name>CCylinderGauge</name>
    <message>
        <source>Total
%1MB

%2MB
Free</source>
        <translation>Gesamt
%1MB

%2MB
frei</translation>
    </message>
</context>
<context>
    <name>CLoadingWnd</name>
    <message>
        <source>Loading</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Loading movies from DVD Disc,please wait...</source>
        <translation>Filme werden von der DVD geladen, bitte warten...</translation>
    </message>
</context>
<context>
    <name>CMovieDraft</name>
    <message>
        <source>every movie number up to 99999 is taken in the folder</source>
        <translation>im Ordner ist jede Filmnummer bis 99999 vergeben</translation>
    </message>
</context>
<context>
    <name>CMovieListCtrl</name>
    <message>
        <source>Thumbnail</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Movie file name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>File size(MB)</source>
        <translation>Größe (MB)</translation>
    </message>
</context>
<context>
    <name>CPreviewSurface</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
</context>
<context>
    <name>CProgressWnd</name>
    <message>
        <source>Converting</source>
        <translation>Konvertierung</translation>
    </message>
    <message>
        <source>Are you sure to cancel ripping?</source>
        <translation>Wollen Sie das Rippen wirklich abbrechen?</translation>
    </message>
</context>
<context>
    <name>CPspMovieManagerDlg</name>
    <message>
        <source>Corvane PSP Movie Manager</source>
        <translation>Corvane PSP-Filmmanager</translation>
    </message>
    <message>
        <source>PSP Movie Folder:</source>
        <translation>Filmordner:</translation>
    </message>
    <message>
        <source>PSP Memory Stick:</source>
        <translation>Memory Stick:</translation>
    </message>
    <message>
        <source>Upload to PSP</source>
        <translation>Auf PSP laden</translation>
    </message>
    <message>
        <source>Download from PSP</source>
        <translation>Von PSP holen</translation>
    </message>
    <message>
        <source>Delete from PSP</source>
        <translation>Von PSP löschen</translation>
    </message>
    <message>
        <source>Detect PSP</source>
        <translation>PSP suchen</translation>
    </message>
    <message>
        <source>PSP Memory Stick Space Information.</source>
        <translation>Speicherplatz auf dem Memory Stick der PSP.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Copying... %1 %</source>
        <translation>Kopiere... %1 %</translation>
    </message>
</context>
<context>
    <name>CRipperDlg</name>
    <message>
        <source>Preview: Just check out source episode,not matter with output quality!</source>
        <translation>Vorschau: zeigt nur die Quelle, nicht die Ausgabequalität!</translation>
    </message>
    <message>
        <source>Profile Settings:</source>
        <translation>Profil:</translation>
    </message>
    <message>
        <source>Video Size:</source>
        <translation>Bildgröße:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Bildrate:</translation>
    </message>
    <message>
        <source>Video Bitrate:</source>
        <translation>Videorate:</translation>
    </message>
    <message>
        <source>Audio Bitrate:</source>
        <translation>Audiorate:</translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>File Number:</source>
        <translation>Dateinr.:</translation>
    </message>
    <message>
        <source>Output Folder:</source>
        <translation>Zielordner:</translation>
    </message>
    <message>
        <source>Shutdown computer when all tasks finished</source>
        <translation>Computer nach allen Aufgaben ausschalten</translation>
    </message>
    <message>
        <source>Open dvd movie directory</source>
        <translation>DVD-Filmordner öffnen</translation>
    </message>
    <message>
        <source>PSP Movie Manager</source>
        <translation>PSP-Filmmanager</translation>
    </message>
    <message>
        <source>About ...</source>
        <translation>Über ...</translation>
    </message>
    <message>
        <source>Get local help</source>
        <translation>Hilfe anzeigen</translation>
    </message>
    <message>
        <source>Start Converting</source>
        <translation>Konvertierung starten</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop Play</source>
        <translation>Wiedergabe anhalten</translation>
    </message>
    <message>
        <source>Select the output directory</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>Unable to save the settings to %s.</source>
        <translation>Die Einstellungen konnten nicht in %s gespeichert werden.</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Titles and chapters</source>
        <translation>Titel und Kapitel</translation>
    </message>
    <message>
        <source>Converting now, are you sure to cancel?</source>
        <translation>Es wird gerade konvertiert. Wirklich abbrechen?</translation>
    </message>
    <message>
        <source>&amp;About Quarnel...</source>
        <translation>Ü&amp;ber Quarnel...</translation>
    </message>
    <message>
        <source>Mi&amp;nimise</source>
        <translation>Mi&amp;nimieren</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Open DVD Movie from a disc image</source>
        <translation>DVD-Film aus einem Disc-Abbild öffnen</translation>
    </message>
    <message>
        <source>DVD images (*.iso *.ISO *.img *.IMG);;All files (*)</source>
        <translation>DVD-Abbilder (*.iso *.ISO *.img *.IMG);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>CTitleCatalogue</name>
    <message>
        <source>Exclude Subtitle</source>
        <translation>Ohne Untertitel</translation>
    </message>
    <message>
        <source>This DVD is encrypted (CSS) and needs the CSS library.
Install libdvdcss2: on Debian, install the package libdvd-pkg
and run &quot;sudo dpkg-reconfigure libdvd-pkg&quot;.</source>
        <translation>Diese DVD ist verschlüsselt (CSS) und braucht die CSS-Bibliothek.
Installieren Sie libdvdcss2: unter Debian das Paket libdvd-pkg
installieren und &quot;sudo dpkg-reconfigure libdvd-pkg&quot; ausführen.</translation>
    </message>
    <message>
        <source>%s is not a DVD-Video disc (no VIDEO_TS)</source>
        <translation>%s ist keine DVD-Video (kein VIDEO_TS)</translation>
    </message>
    <message>
        <source>%s does not exist</source>
        <translation>%s existiert nicht</translation>
    </message>
    <message>
        <source>%s cannot be read: %s</source>
        <translation>%s kann nicht gelesen werden: %s</translation>
    </message>
    <message>
        <source>Please close the DVD-Rom.</source>
        <translation>Bitte schließen Sie das DVD-Laufwerk.</translation>
    </message>
    <message>
        <source>Open DVD Movie from DVD ROM or hard disk</source>
        <translation>DVD-Film von DVD-Laufwerk oder Festplatte öffnen</translation>
    </message>
    <message>
        <source>Invalid path or movie</source>
        <translation>Ungültiger Pfad oder Film</translation>
    </message>
    <message>
        <source>Title%.2d.%.2d</source>
        <translation>Titel%.2d.%.2d</translation>
    </message>
    <message>
        <source>No Audio Track</source>
        <translation>Keine Tonspur</translation>
    </message>
    <message>
        <source>No Subtitle</source>
        <translation>Keine Untertitel</translation>
    </message>
    <message>
        <source>Chapter %.2d</source>
        <translation>Kapitel %.2d</translation>
    </message>
    <message>
        <source>%s no longer exists</source>
        <translation>%s existiert nicht mehr</translation>
    </message>
</context>
<context>
    <name>DvdStreamNames</name>
    <message>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>Tschechisch</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>Dänisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>Finnisch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Hindi</source>
        <translation>Hindi</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>Ungarisch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation>Norwegisch</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>Polnisch</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugiesisch</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Schwedisch</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Thailändisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinesisch</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Subtitle %d</source>
        <translation>Untertitel %d</translation>
    </message>
</context>
<context>
    <name>MovieTransfer</name>
    <message>
        <source>Could not copy &quot;%s&quot;: %s</source>
        <translation>&quot;%s&quot; konnte nicht kopiert werden: %s</translation>
    </message>
    <message>
        <source>Could not delete &quot;%s&quot;: %s</source>
        <translation>&quot;%s&quot; konnte nicht gelöscht werden: %s</translation>
    </message>
</context>
<context>
    <name>OpenPspMovieManager</name>
    <message>
        <source>The PSP movie manager cannot open while movies are being converted.</source>
        <translation>Der PSP-Filmmanager lässt sich nicht öffnen, solange Filme konvertiert werden.</translation>
    </message>
</context>
<context>
    <name>ProgressFigures</name>
    <message>
        <source>Remain: %s; Finished: %.2f%%</source>
        <translation>Verbleibend: %s; Fertig: %.2f%%</translation>
    </message>
</context>
<context>
    <name>PspMovieManager</name>
    <message>
        <source>Delete 1 movie from the PSP?</source>
        <translation>1 Film von der PSP löschen?</translation>
    </message>
    <message>
        <source>Delete %zu movies from the PSP?</source>
        <translation>%zu Filme von der PSP löschen?</translation>
    </message>
    <message>
        <source>Please connect PSP to Computer with the special USB cable.</source>
        <translation>Bitte schließen Sie die PSP mit dem USB-Kabel an den Computer an.</translation>
    </message>
    <message>
        <source>Select PSP Movie Folder</source>
        <translation>PSP-Filmordner wählen</translation>
    </message>
</context>
<context>
    <name>SettingsCombos</name>
    <message>
        <source>Low: Video: 384kbps,   Audio: 48kbps</source>
        <translation>Niedrig: Video: 384kbps,   Audio: 48kbps</translation>
    </message>
    <message>
        <source>Acceptable:  Video: 512kbps,   Audio: 64kbps</source>
        <translation>Annehmbar:  Video: 512kbps,   Audio: 64kbps</translation>
    </message>
    <message>
        <source>Normal: Video: 640kbps,   Audio: 80kbps</source>
        <translation>Normal: Video: 640kbps,   Audio: 80kbps</translation>
    </message>
    <message>
        <source>Medium: Video: 768kbps,   Audio: 96kbps</source>
        <translation>Mittel: Video: 768kbps,   Audio: 96kbps</translation>
    </message>
    <message>
        <source>Excellent: Video: 896kbps,   Audio: 112kbps</source>
        <translation>Sehr gut: Video: 896kbps,   Audio: 112kbps</translation>
    </message>
    <message>
        <source>Superb: Video: 1024kbps,   Audio: 128kbps</source>
        <translation>Bestens: Video: 1024kbps,   Audio: 128kbps</translation>
    </message>
</context>
<context>
    <name>VersionLabelText</name>
    <message>
        <source>Version %s</source>
        <translation>Version %s</translation>
    </message>
</context>
</TS>
