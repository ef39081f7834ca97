#!/usr/bin/python3
"""The console in headless Chromium (Selenium, Debian's chromedriver), as a supervisor uses it:
sign in, filter the list, open a record and compare its sheet with velmora-report's picture of
the terminal's own record, read the history, see the chart, download CSV and XLSX and read them.
Any message in the browser's console fails the test.

    test_console_browser.py CONSOLE_ENV BUILD_DIR [SCREENSHOT_FOLDER]

The records are the demo tool's, stored by the terminal's record store in a vm.db and uploaded
to the console's database. With a screenshot folder, a picture of every page goes there."""

import csv
import http.cookiejar
import io
import os
import re
import subprocess
import sys
import tempfile
import unittest
import urllib.request
import zipfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import Select, WebDriverWait

sys.path.insert(0, os.path.dirname(__file__))
from seed import load_env, seed_records  # noqa: E402

ENV = load_env(sys.argv[1])
BUILD = sys.argv[2]
SHOTS = sys.argv[3] if len(sys.argv) > 3 else None
BASE = f"http://127.0.0.1:{ENV['PORT']}"
RECORDS = 12


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1400,1000",
                     "--lang=ja", "--disable-dev-shm-usage"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def submit_in(browser, button):
    """Clicks a form's button and waits for the page it leads to."""
    page = browser.find_element(By.TAG_NAME, "html")
    button.click()
    WebDriverWait(browser, 20).until(expected_conditions.staleness_of(page))


class ConsoleInBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.vm_db = os.path.join(cls.work.name, "vm.db")
        seed_records(ENV, BUILD, cls.vm_db, RECORDS)
        cls.browser = start_browser()
        cls.browser.get(BASE + "/signin")
        cls.shoot("signin")
        cls.browser.find_element(By.NAME, "login").send_keys("chief")
        cls.browser.find_element(By.NAME, "password").send_keys("console-pass-1")
        # the tests' first navigation must not cut the sign-in's answer short
        submit_in(cls.browser, cls.browser.find_element(By.CSS_SELECTOR, "#signin button"))

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.work.cleanup()

    @classmethod
    def shoot(cls, name):
        if SHOTS:
            cls.browser.save_screenshot(os.path.join(SHOTS, f"console-{name}.png"))

    def setUp(self):
        self.browser.get_log("browser")  # what earlier tests left

    def tearDown(self):
        messages = [entry["message"] for entry in self.browser.get_log("browser")]
        self.assertEqual([], messages, "the browser's console reported something")

    def open(self, path):
        self.browser.get(BASE + path)
        return self.browser

    def download(self, path):
        """A file through the browser's session (its cookie), as a download link fetches it."""
        jar = http.cookiejar.CookieJar()
        opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(jar))
        cookie = self.browser.get_cookie("velmora_console")
        request = urllib.request.Request(BASE + path, headers={"Cookie": f"velmora_console={cookie['value']}"})
        with opener.open(request) as answer:
            return answer.read()

    def submit(self, button):
        """Clicks a form's button and waits for the page it leads to."""
        submit_in(self.browser, button)

    def list_keys(self):
        return [a.text for a in self.browser.find_elements(By.CSS_SELECTOR, "#records a.record-link")]

    def test_list_filters_by_key_and_flag(self):
        self.open("/")
        self.assertEqual(RECORDS, len(self.list_keys()))
        self.shoot("records")
        form = self.browser.find_element(By.ID, "filter")
        form.find_element(By.NAME, "key").send_keys("4203")
        self.submit(form.find_element(By.CSS_SELECTOR, "button"))
        self.assertEqual(["BR100A;4203"], self.list_keys())
        self.open("/?out=1")
        flagged = self.list_keys()
        self.assertTrue(0 < len(flagged) < RECORDS, flagged)
        self.assertTrue(all(self.browser.find_elements(By.CSS_SELECTOR, "#records .flag-out")))

    def test_record_sheet_is_the_terminals_picture(self):
        self.open("/?key=4204")
        self.submit(self.browser.find_element(By.CSS_SELECTOR, "#records a.record-link"))
        images = self.browser.find_elements(By.CSS_SELECTOR, "img.sheet-page")
        self.assertEqual(2, len(images))
        for image in images:
            self.assertGreater(self.browser.execute_script("return arguments[0].naturalWidth", image), 0)
        self.shoot("record")
        served = self.download(images[0].get_attribute("src").replace(BASE, ""))
        own = os.path.join(self.work.name, "own")
        subprocess.run([os.path.join(BUILD, "velmora-report"), "--packages", ENV["VMDB_PACKAGE_DIR"],
                        "--db", self.vm_db, "--doc", "KS-1021", "--ver", "3.2", "--key", "BR100A;4204",
                        "--png", own], check=True, capture_output=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        with open(os.path.join(own, "page-1.png"), "rb") as picture:
            self.assertEqual(picture.read(), served, "the console's sheet differs from the terminal's record")
        pdf = self.download(self.browser.find_element(By.ID, "pdf-link").get_attribute("href").replace(BASE, ""))
        self.assertTrue(pdf.startswith(b"%PDF") and b"/FontFile2" in pdf)

    def test_history_shows_a_correction(self):
        self.open("/?changed=1")
        self.submit(self.browser.find_element(By.CSS_SELECTOR, "#records a.record-link"))
        self.submit(self.browser.find_element(By.ID, "history-link"))
        rows = self.browser.find_elements(By.CSS_SELECTOR, "#history tbody tr")
        old_values = [row.find_elements(By.TAG_NAME, "td")[4].text for row in rows]
        self.assertTrue(any(value for value in old_values), "no write replaced a value")

    def test_history_names_the_approver_and_its_csv_too(self):
        # The demo's supervisor approved a value outside its approval limits on the terminal.
        self.open("/?approved=1")
        self.submit(self.browser.find_element(By.CSS_SELECTOR, "#records a.record-link"))
        csv_link = self.browser.find_element(By.ID, "history-csv").get_attribute("href")
        self.submit(self.browser.find_element(By.ID, "history-link"))
        approvals = self.browser.find_elements(By.CSS_SELECTOR, "#history tbody tr.approval")
        self.assertEqual(1, len(approvals))
        cells = [td.text for td in approvals[0].find_elements(By.TAG_NAME, "td")]
        self.assertEqual(["規格外（承認）", "高橋 誠 (S001)", "測定器を校正し再測定済み"],
                         [cells[6], cells[8], cells[9]])
        others = self.browser.find_elements(By.CSS_SELECTOR, "#history tbody tr:not(.approval) td.approver")
        self.assertTrue(others and not any(td.text for td in others), "an approver on a plain write")
        self.shoot("history")

        rows = list(csv.DictReader(io.StringIO(self.download(csv_link.replace(BASE, "")).decode("utf-8-sig"))))
        approved = [row for row in rows if row["種別"] == "規格外（承認）"]
        self.assertEqual([("高橋 誠", "S001", "測定器を校正し再測定済み")],
                         [(row["承認者"], row["承認者コード"], row["理由"]) for row in approved])

    def test_chart_of_a_measurement(self):
        self.open("/chart")
        old = self.browser.find_element(By.NAME, "cell")
        Select(self.browser.find_element(By.NAME, "doc")).select_by_value("KS-1021")
        WebDriverWait(self.browser, 10).until(expected_conditions.staleness_of(old))  # reloaded
        Select(self.browser.find_element(By.NAME, "cell")).select_by_value("S01 @A1")
        self.browser.execute_script("document.querySelector('[name=from]').value = '2020-01-01'")
        self.submit(self.browser.find_element(By.CSS_SELECTOR, "#chart-form button"))
        dots = self.browser.find_elements(By.CSS_SELECTOR, "#control-chart circle")
        self.assertEqual(RECORDS, len(dots))
        self.assertRegex(self.browser.find_element(By.ID, "cpk").text, r"^-?\d+\.\d{3}$")
        self.assertTrue(self.browser.find_elements(By.CSS_SELECTOR, "#histogram rect"))
        self.shoot("chart")

    def test_exports_open_as_spreadsheets(self):
        self.open("/?doc=KS-1021")
        data = self.download(self.browser.find_element(By.ID, "values-csv").get_attribute("href").replace(BASE, ""))
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
        rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"))))
        self.assertEqual(RECORDS + 1, len(rows))
        self.assertIn("S01 @A1", rows[0])
        column = rows[0].index("S01 @A1")
        self.assertTrue(all(re.fullmatch(r"2[45]\.\d{3}", row[column]) for row in rows[1:]), rows[1])

        xlsx = self.download(self.browser.find_element(By.ID, "export-xlsx").get_attribute("href").replace(BASE, ""))
        with zipfile.ZipFile(io.BytesIO(xlsx)) as book:
            sheet = book.read("xl/worksheets/sheet1.xml").decode()
        self.assertEqual(RECORDS + 1, sheet.count("<row "))
        self.assertIn("BR100A;4211", sheet)
        self.assertNotIn("<f>", sheet)

    def test_administrator_pages(self):
        # the supervisor is refused (the browser reports the 403: that message is expected);
        # the administrator sees users and terminals
        self.open("/admin/users")
        self.assertIn("権限がありません", self.browser.find_element(By.ID, "error").text)
        refusal = [entry["message"] for entry in self.browser.get_log("browser")]
        self.assertTrue(all("403 (Forbidden)" in message for message in refusal), refusal)
        admin = start_browser()
        try:
            admin.get(BASE + "/signin")
            admin.find_element(By.NAME, "login").send_keys("admin")
            admin.find_element(By.NAME, "password").send_keys("console-pass-1")
            submit_in(admin, admin.find_element(By.CSS_SELECTOR, "#signin button"))
            admin.get(BASE + "/admin/terminals")
            admin.find_element(By.CSS_SELECTOR, "#add-terminal [name=terminal]").send_keys("T-LINE2")
            admin.find_element(By.CSS_SELECTOR, "#add-terminal [name=name]").send_keys("第2ライン 検査台")
            submit_in(admin, admin.find_element(By.CSS_SELECTOR, "#add-terminal button"))
            self.assertRegex(admin.find_element(By.ID, "new-key").text, r"T-LINE2 [0-9a-f]{64}$")
            if SHOTS:
                admin.save_screenshot(os.path.join(SHOTS, "console-terminals.png"))
                admin.get(BASE + "/admin/users")
                admin.save_screenshot(os.path.join(SHOTS, "console-users.png"))
            messages = [e["message"] for e in admin.get_log("browser")]
            self.assertEqual([], messages, messages)
        finally:
            admin.quit()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
