// Choosing a document on the chart page reloads the page with that document's cells.
'use strict';
document.addEventListener('DOMContentLoaded', () => {
  for (const select of document.querySelectorAll('select.autosubmit')) {
    select.addEventListener('change', () => {
      const form = select.form;
      for (const other of form.querySelectorAll('select[name="ver"], select[name="cell"]')) {
        other.value = '';
      }
      form.submit();
    });
  }
});
