// The page's elements, found once, and the payload's values as page text. Every other module
// takes the elements it works on from here.
const byId = (id) => document.getElementById(id);

export const canvas = byId("canvas");
export const frame = byId("frame");
export const ui = {
  blocks: byId("blocks"),
  hud: byId("hud"),
  hudLeft: byId("hud-left"),
  hudCenter: byId("hud-center"),
  hudRight: byId("hud-right"),
  toast: byId("toast"),
  leaveButton: byId("leave-button"),
  blocker: byId("blocker"),
  menu: byId("menu"),
  startButton: byId("start-button"),
  guideButton: byId("guide-button"),
  cardsToggle: byId("cards-toggle"),
  assessmentToggle: byId("assessment-toggle"),
  chooserToggle: byId("chooser-toggle"),
  menuPlayer: byId("menu-player"),
  changePlayerButton: byId("change-player-button"),
  chooser: byId("chooser"),
  chooserTitle: byId("chooser-title"),
  chooserLine: byId("chooser-line"),
  chooserList: byId("chooser-list"),
  chooserPrevious: byId("chooser-previous"),
  chooserNew: byId("chooser-new"),
  chooserNext: byId("chooser-next"),
  chooserForm: byId("chooser-form"),
  chooserCode: byId("chooser-code"),
  chooserNickname: byId("chooser-nickname"),
  chooserAccept: byId("chooser-accept"),
  chooserCancel: byId("chooser-cancel"),
  records: byId("records"),
  downloadButton: byId("download-button"),
  trialDownloadButton: byId("trial-download-button"),
  storageNote: byId("storage-note"),
  offlineNote: byId("offline-note"),
  trialAnnouncer: byId("trial-announcer"),
  reportButton: byId("report-button"),
  report: byId("report"),
  reportClose: byId("report-close"),
  datasetButton: byId("dataset-button"),
  recordsZipButton: byId("records-zip-button"),
  modal: byId("modal"),
  modalKicker: byId("modal-kicker"),
  modalTitle: byId("modal-title"),
  modalBody: byId("modal-body"),
  modalLines: byId("modal-lines"),
  modalPrimary: byId("modal-primary"),
  modalSecondary: byId("modal-secondary"),
  loading: byId("loading"),
  loadingText: byId("loading-text"),
  retryButton: byId("retry-button"),
  storageRetryButton: byId("storage-retry-button"),
  announcer: byId("announcer"),
};

// A payload value as text (absent values as empty text), and a list of them.
export const text = (value) => (value === undefined || value === null ? "" : String(value));
export const list = (value) => (Array.isArray(value) ? value.map(text) : []);
